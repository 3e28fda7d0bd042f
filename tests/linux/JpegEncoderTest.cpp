#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <memory>

#include "platform/linux/JpegEncoder.h"

namespace tralune {
namespace {

struct Decoded {
    PixelSize size;
    Image image;
};

std::optional<Decoded> decode(const Bytes& jpeg) {
    std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                            &colourspace) != 0) {
        return std::nullopt;
    }
    Image image{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    if (tjDecompress2(handle.get(), jpeg.data(), jpeg.size(), image.pixels.data(), width, 0, height,
                      TJPF_RGB, 0) != 0) {
        return std::nullopt;
    }
    return Decoded{{width, height}, std::move(image)};
}

// Left half red, right half blue.
Image twoColours(PixelSize size) {
    Image image{size.width, size.height, {}};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const bool left = x < size.width / 2;
            image.pixels.insert(image.pixels.end(),
                                {std::uint8_t(left ? 220 : 20), 30, std::uint8_t(left ? 20 : 220)});
        }
    }
    return image;
}

TEST(JpegEncoder, ScalesDownToTheLongerSideButNeverUp) {
    linux_desktop::JpegEncoder encoder;
    const auto capture = twoColours({1600, 400});
    const std::vector<std::tuple<int, PixelSize>> cases = {
        {1600, {1600, 400}}, {480, {480, 120}}, {4000, {1600, 400}}};
    for (const auto& [max, expected] : cases) {
        const auto jpeg = encoder.encodeJpeg(capture, 0.85, max);
        ASSERT_TRUE(jpeg) << max;
        ASSERT_GE(jpeg->size(), 4u);
        EXPECT_EQ((*jpeg)[0], 0xFF);
        EXPECT_EQ((*jpeg)[1], 0xD8);
        const auto decoded = decode(*jpeg);
        ASSERT_TRUE(decoded) << max;
        EXPECT_EQ(decoded->size, expected) << max;
        // The colours survive: red on the left, blue on the right.
        const auto& px = decoded->image.pixels;
        const std::size_t mid =
            static_cast<std::size_t>(decoded->size.height / 2) * decoded->size.width;
        EXPECT_GT(px[(mid + 10) * 3], 180);
        EXPECT_LT(px[(mid + 10) * 3 + 2], 70);
        EXPECT_LT(px[(mid + decoded->size.width - 10) * 3], 70);
        EXPECT_GT(px[(mid + decoded->size.width - 10) * 3 + 2], 180);
    }
}

TEST(JpegEncoder, LowerQualityIsSmallerAndBadInputIsRefused) {
    linux_desktop::JpegEncoder encoder;
    Image noisy{300, 200, {}};
    std::uint32_t seed = 1;
    for (int i = 0; i < 300 * 200 * 3; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noisy.pixels.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    const auto high = encoder.encodeJpeg(noisy, 0.85, 1600);
    const auto low = encoder.encodeJpeg(noisy, 0.7, 1600);
    ASSERT_TRUE(high && low);
    EXPECT_LT(low->size(), high->size());

    EXPECT_FALSE(encoder.encodeJpeg(Image{}, 0.85, 1600));
    EXPECT_FALSE(encoder.encodeJpeg(Image{2, 2, {1, 2, 3}}, 0.85, 1600));
    EXPECT_FALSE(encoder.encodeJpeg(noisy, 1.5, 1600));
    EXPECT_TRUE(encoder.encodeJpeg(Image{1, 1, {0, 0, 0}}, 0.0, 1600));
}

}  // namespace
}  // namespace tralune
