// Translate text in images: Alt+Super held shows the region overlay fitted to what is under the
// pointer, Return captures it, and the provider receives a JPEG of exactly that area as the
// screen showed it, without the overlay.
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "TestText.h"
#include "TraluneDesktop.h"
#include "core/runtime/Base64.h"

namespace tralune::e2e {
namespace {

using namespace std::chrono_literals;

struct DecodedJpeg {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

std::optional<DecodedJpeg> decodeJpeg(const std::vector<std::uint8_t>& bytes) {
    tjhandle handle = tjInitDecompress();
    if (!handle) return std::nullopt;
    DecodedJpeg out;
    int subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    bool ok = tjDecompressHeader3(handle, data, size, &out.width, &out.height, &subsampling,
                                  &colorspace) == 0;
    if (ok) {
        out.rgb.resize(static_cast<std::size_t>(out.width * out.height * 3));
        ok = tjDecompress2(handle, data, size, out.rgb.data(), out.width, 0, out.height, TJPF_RGB,
                           0) == 0;
    }
    tjDestroy(handle);
    if (!ok) return std::nullopt;
    return out;
}

// The image of the first request that sent one.
std::optional<std::vector<std::uint8_t>> sentImage(const standin::RecordedRequest& request) {
    const auto body = request.json();
    if (!body.contains("input") || !body["input"].is_array()) return std::nullopt;
    for (const auto& message : body["input"]) {
        if (!message.contains("content")) continue;
        for (const auto& part : message["content"]) {
            if (part.value("type", "") != "input_image") continue;
            const std::string url = part.value("image_url", "");
            const std::string prefix = "data:image/jpeg;base64,";
            if (!url.starts_with(prefix)) return std::nullopt;
            return base64Decode(std::string_view(url).substr(prefix.size()));
        }
    }
    return std::nullopt;
}

class ScreenshotGesture : public TraluneDesktop {};

TEST_F(ScreenshotGesture, ReturnSendsTheSelectedAreaAsTheScreenShowedIt) {
    auto& app = startApp(TRALUNE_TEST_GTK);
    ASSERT_EQ(app.paragraphs.size(), 3u);
    pointAt(app.paragraphs[1]);
    const ScreenRect screen = x_->screen();
    const auto before = x_->grab(screen);
    ASSERT_FALSE(before.empty());

    const auto from = traluneLog().size();
    hold({"Alt_L", "Super_L"});
    const auto overlay = x_->waitForWindow(
        [&](const WindowInfo& w) {
            return w.pid == traluneProcess() && w.geometry.width == screen.width &&
                   w.geometry.height == screen.height;
        },
        5s);
    ASSERT_TRUE(overlay) << "no overlay after Alt+Super";
    std::this_thread::sleep_for(300ms);  // its fade-in
    screenshot("overlay");

    x_->tap("Return");
    const auto confirmed = traluneLog().waitFor("region confirmed: ", from, 5s);
    ASSERT_TRUE(confirmed) << "Return did not capture";
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(confirmed->text.c_str() + confirmed->text.find(": ") + 2, "%d,%d %dx%d",
                          &x, &y, &w, &h),
              4);
    const ScreenRect area{x, screen.height - (y + h), w, h};
    // Fitted to the paragraph under the pointer.
    EXPECT_TRUE(area.contains(app.paragraphs[1].x + 20, app.paragraphs[1].y + 5));

    ASSERT_TRUE(standin_->waitForRequests(1, 10s)) << "nothing was sent";
    const auto requests = standin_->requests();
    const auto image = sentImage(requests.front());
    ASSERT_TRUE(image) << "the request carries no JPEG";
    {
        // Beside the screenshots, for a look when this fails.
        std::ofstream(artifact("sent.jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(image->data()),
                   static_cast<std::streamsize>(image->size()));
    }
    const auto jpeg = decodeJpeg(*image);
    ASSERT_TRUE(jpeg) << "the image is not a readable JPEG";
    // On a screen of scale 1 the selection's points are its pixels.
    EXPECT_EQ(jpeg->width, area.width);
    EXPECT_EQ(jpeg->height, area.height);

    // The same pixels as before the overlay came: no dimming, border or handles in the image.
    if (jpeg->width == area.width && jpeg->height == area.height) {
        double total = 0;
        std::size_t far = 0;
        for (int row = 0; row < area.height; ++row) {
            for (int col = 0; col < area.width; ++col) {
                for (int c = 0; c < 3; ++c) {
                    const int shown = before[static_cast<std::size_t>(
                        ((area.y + row) * screen.width + area.x + col) * 3 + c)];
                    const int sent =
                        jpeg->rgb[static_cast<std::size_t>((row * area.width + col) * 3 + c)];
                    total += std::abs(shown - sent);
                    if (std::abs(shown - sent) > 96) ++far;
                }
            }
        }
        const double samples = 3.0 * area.width * area.height;
        EXPECT_LT(total / samples, 6.0) << "the image differs from the screen";
        EXPECT_LT(static_cast<double>(far) / samples, 0.01) << "the overlay is in the image";
    }

    const auto record = waitForHistory(1);
    ASSERT_TRUE(record) << "the image translation was not saved";
    const std::string thumbnail = record->value("thumbnail", "");
    ASSERT_FALSE(thumbnail.empty()) << "the record has no thumbnail";
    EXPECT_TRUE(
        std::filesystem::exists(session_->dataHome() / "Tralune" / "Thumbnails" / thumbnail));
    screenshot("translation");
}

}  // namespace
}  // namespace tralune::e2e
