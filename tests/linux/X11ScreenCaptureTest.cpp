#include "X11Fixture.h"
#include "platform/linux/X11ScreenCapture.h"

#include <unistd.h>

namespace tralune {
namespace {

using linux_desktop::X11ScreenCaptureFramework;

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Image& image, int x, int y) {
    const auto* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

MATCHER_P3(IsRgb, r, g, b, "") {
    *result_listener << "is " << arg.r << "," << arg.g << "," << arg.b;
    return std::abs(arg.r - r) <= 2 && std::abs(arg.g - g) <= 2 && std::abs(arg.b - b) <= 2;
}

class X11ScreenCaptureTest : public testing::X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Black root; a red window left of a blue one.
        XSetWindowBackground(display_, root(), 0);
        XClearWindow(display_, root());
        createWindow({.x = 100, .y = 100, .width = 200, .height = 100, .pid = 1, .rgb = 0xff0000});
        createWindow({.x = 300, .y = 100, .width = 200, .height = 100, .pid = 2, .rgb = 0x0000ff});
        useHook({});
    }

    void useHook(X11ScreenCaptureFramework::HideWindows hide) {
        framework_ = std::make_unique<X11ScreenCaptureFramework>(*connection_, std::move(hide));
        const auto listing = framework_->shareableContent({});
        ASSERT_TRUE(listing.content);
        ASSERT_EQ(listing.content->displays.size(), 1u);
        displayId_ = listing.content->displays[0].displayId;
        EXPECT_EQ(listing.content->displays[0].size, (PixelSize{1024, 768}));
    }

    CapturedImage grab(Rect source, PixelSize size, std::vector<CaptureApplication> excluded = {}) {
        return framework_->captureImage({displayId_, std::move(excluded)}, {source, size});
    }

    std::unique_ptr<X11ScreenCaptureFramework> framework_;
    std::uint32_t displayId_ = 0;
};

TEST_F(X11ScreenCaptureTest, ListsTheApplicationsOnScreen) {
    const auto listing = framework_->shareableContent({});
    ASSERT_TRUE(listing.content);
    std::vector<long> pids;
    for (const auto& app : listing.content->applications) pids.push_back(app.processId);
    EXPECT_THAT(pids, ::testing::UnorderedElementsAre(1, 2));
}

TEST_F(X11ScreenCaptureTest, GrabsTheRectangleAtTheRequestedSize) {
    const auto full = grab(Rect(250, 120, 100, 50), {100, 50});
    ASSERT_TRUE(full.image) << full.error;
    ASSERT_EQ(full.image->size(), (PixelSize{100, 50}));
    EXPECT_THAT(pixel(*full.image, 0, 0), IsRgb(255, 0, 0));
    EXPECT_THAT(pixel(*full.image, 49, 49), IsRgb(255, 0, 0));
    EXPECT_THAT(pixel(*full.image, 50, 0), IsRgb(0, 0, 255));
    EXPECT_THAT(pixel(*full.image, 99, 49), IsRgb(0, 0, 255));

    // Half the pixels: each output pixel averages two by two, so the edge stays sharp here.
    const auto half = grab(Rect(250, 120, 100, 50), {50, 25});
    ASSERT_TRUE(half.image);
    ASSERT_EQ(half.image->size(), (PixelSize{50, 25}));
    EXPECT_THAT(pixel(*half.image, 24, 10), IsRgb(255, 0, 0));
    EXPECT_THAT(pixel(*half.image, 25, 10), IsRgb(0, 0, 255));
}

TEST_F(X11ScreenCaptureTest, ClampsToTheDisplayAndRefusesWhatLiesOutside) {
    // Reaching past the bottom right corner: an off-screen XGetImage would be a BadMatch.
    const auto clamped = grab(Rect(1000, 700, 100, 100), {200, 200});
    ASSERT_TRUE(clamped.image) << clamped.error;
    EXPECT_EQ(clamped.image->size(), (PixelSize{48, 136}));

    const auto outside = grab(Rect(2000, 2000, 10, 10), {10, 10});
    EXPECT_FALSE(outside.image);
    EXPECT_FALSE(outside.error.empty());

    EXPECT_FALSE(framework_->captureImage({displayId_ + 1, {}}, {Rect(0, 0, 5, 5), {5, 5}}).image);
}

TEST_F(X11ScreenCaptureTest, HidesOwnWindowsOverTheRectangleForTheGrab) {
    // Tralune's panel, green, over the red window.
    const Window panel = createWindow(
        {.x = 120, .y = 110, .width = 50, .height = 50, .pid = getpid(), .rgb = 0x00ff00});
    int hidden = 0, restored = 0;
    useHook([&] {
        ++hidden;
        XUnmapWindow(display_, panel);
        XSync(display_, False);
        return [&] {
            ++restored;
            XMapRaised(display_, panel);
            XSync(display_, False);
        };
    });
    const CaptureApplication self{getpid(), "tralune"};

    const auto shot = grab(Rect(110, 105, 100, 80), {100, 80}, {self});
    ASSERT_TRUE(shot.image) << shot.error;
    EXPECT_THAT(pixel(*shot.image, 30, 30), IsRgb(255, 0, 0));
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(restored, 1);

    // Elsewhere nothing needs hiding.
    ASSERT_TRUE(grab(Rect(400, 120, 20, 20), {20, 20}, {self}).image);
    EXPECT_EQ(hidden, 1);

    // Without a hook the panel stays in the picture rather than failing the grab.
    useHook({});
    const auto withPanel = grab(Rect(110, 105, 100, 80), {100, 80}, {self});
    ASSERT_TRUE(withPanel.image);
    EXPECT_THAT(pixel(*withPanel.image, 30, 30), IsRgb(0, 255, 0));
}

}  // namespace
}  // namespace tralune
