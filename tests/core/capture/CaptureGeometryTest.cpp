#include <gtest/gtest.h>

#include "core/capture/ImageScaling.h"
#include "core/capture/ScreenCapture.h"

namespace tralune {
namespace {

TEST(CaptureGeometry, TakesTheAreaAtNativeResolutionBoundedTo1600Pixels) {
    struct Case {
        Size points;
        double backingScale;
        double scale;
        PixelSize pixels;
    };
    const std::vector<Case> cases = {
        {{2000, 500}, 2, 0.8, {1600, 400}},
        {{300, 200}, 2, 2, {600, 400}},
        {{700, 300}, 1, 1, {700, 300}},
        {{500, 2000}, 2, 0.8, {400, 1600}},
        {{1600, 10}, 1, 1, {1600, 10}},
        {{3000, 1000}, 3, 1600.0 / 3000, {1600, 533}},
        {{1, 1}, 2, 2, {2, 2}},
        {{0.5, 0.25}, 2, 2, {1, 1}},
    };
    for (const auto& c : cases) {
        const double scale = ScreenCapture::captureScale(c.points, c.backingScale);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.points.width << "×" << c.points.height;
        EXPECT_EQ(ScreenCapture::pixelSize(c.points, scale), c.pixels)
            << c.points.width << "×" << c.points.height;
    }
    // Every longer side up to 4000 points ends at exactly 1600 pixels, never 1599.
    for (int longer = 1601; longer <= 4000; ++longer) {
        const Size s{static_cast<double>(longer), 100};
        ASSERT_EQ(ScreenCapture::pixelSize(s, ScreenCapture::captureScale(s, 2)).width, 1600)
            << longer;
    }
}

TEST(CaptureGeometry, MeasuresTheSourceFromTheScreensTopLeftCorner) {
    const Rect main(0, 0, 1440, 900);
    EXPECT_EQ(ScreenCapture::sourceRect(Rect(100, 600, 300, 200), main), Rect(100, 100, 300, 200));
    // A screen placed above the main one, shifted left.
    const Rect above(-200, 900, 1920, 1080);
    EXPECT_EQ(ScreenCapture::sourceRect(Rect(0, 1700, 400, 100), above), Rect(200, 180, 400, 100));
    // A screen to the left, lower than the main one.
    const Rect left(-1280, -300, 1280, 1024);
    EXPECT_EQ(ScreenCapture::sourceRect(Rect(-1280, 624, 100, 100), left), Rect(0, 0, 100, 100));
}

TEST(ImageScaling, FitsTheLongerSideAndNeverScalesUp) {
    const std::vector<std::tuple<PixelSize, int, PixelSize>> cases = {
        {{1600, 400}, 480, {480, 120}},  {{1600, 400}, 1600, {1600, 400}},
        {{600, 400}, 1600, {600, 400}},  {{400, 1600}, 480, {120, 480}},
        {{1000, 1000}, 480, {480, 480}}, {{1600, 1}, 480, {480, 1}},
        {{700, 301}, 480, {480, 206}},
    };
    for (const auto& [size, max, fitted] : cases) {
        EXPECT_EQ(fittedPixelSize(size, max), fitted)
            << size.width << "×" << size.height << " in " << max;
    }
}

Image filled(PixelSize size, auto colour) {
    Image image{size.width, size.height, {}};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const auto [r, g, b] = colour(x, y);
            image.pixels.insert(image.pixels.end(), {r, g, b});
        }
    }
    return image;
}

TEST(ImageScaling, AveragesTheAreaEachPixelCovers) {
    using RGB = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>;
    // A one-pixel checkerboard would alias to black or white under point sampling.
    const auto board = filled({64, 32}, [](int x, int y) {
        const std::uint8_t v = (x + y) % 2 ? 255 : 0;
        return RGB{v, v, v};
    });
    const auto half = scaledImage(board, {32, 16});
    ASSERT_TRUE(half.isValid());
    for (auto v : half.pixels) EXPECT_NEAR(v, 128, 1);
    // A non-integer ratio keeps a flat colour exactly flat.
    const auto flat = filled({101, 37}, [](int, int) { return RGB{10, 200, 77}; });
    const auto small = scaledImage(flat, {30, 11});
    ASSERT_TRUE(small.isValid());
    for (std::size_t i = 0; i < small.pixels.size(); i += 3) {
        EXPECT_EQ(small.pixels[i], 10);
        EXPECT_EQ(small.pixels[i + 1], 200);
        EXPECT_EQ(small.pixels[i + 2], 77);
    }
    // A left-to-right edge stays in place: left half dark, right half light.
    const auto edge = filled({300, 10}, [](int x, int) {
        const std::uint8_t v = x < 150 ? 0 : 255;
        return RGB{v, v, v};
    });
    const auto narrow = scaledImage(edge, {100, 4});
    EXPECT_EQ(narrow.pixels[49 * 3], 0);
    EXPECT_EQ(narrow.pixels[50 * 3], 255);
    EXPECT_FALSE(scaledImage(Image{2, 2, {1, 2, 3}}, {1, 1}).isValid());
}

}  // namespace
}  // namespace tralune
