#include "X11Fixture.h"
#include "core/runtime/Log.h"

namespace tralune {
namespace {

struct CapturedLines : LogSink {
    std::vector<std::string> lines;
    void write(const LogRecord& record) override {
        lines.push_back(std::string(record.category) + ": " + std::string(record.message));
    }
};

class X11ConnectionTest : public testing::X11Fixture {};

TEST_F(X11ConnectionTest, OffScreenGrabIsAnErrorNotTheEndOfTheProcess) {
    Display* display = connection_->display();
    const auto offScreen = [&] {
        XImage* image =
            XGetImage(display, connection_->root(), 2000, 2000, 10, 10, AllPlanes, ZPixmap);
        if (image) XDestroyImage(image);
    };
    EXPECT_EQ(connection_->trapErrors(offScreen), BadMatch);
    EXPECT_EQ(connection_->trapErrors([] {}), 0);

    // Outside a trap the error is logged, and the process goes on.
    auto sink = std::make_shared<CapturedLines>();
    logging::addSink(sink);
    offScreen();
    XSync(display, False);
    logging::removeSink(sink);
    ASSERT_EQ(sink->lines.size(), 1u);
    EXPECT_THAT(sink->lines[0], ::testing::StartsWith("x11: X error 8 (BadMatch"));
}

TEST_F(X11ConnectionTest, PropertiesOfTheWrongFormatOrGoneWindowsAreNone) {
    const Window w = createWindow({.pid = 42});
    XChangeProperty(display_, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("Éditeur"), 8);
    XSync(display_, False);
    EXPECT_EQ(connection_->longsProperty(w, "_NET_WM_PID"), std::vector<unsigned long>{42});
    EXPECT_EQ(connection_->stringProperty(w, "_NET_WM_NAME"), "Éditeur");
    EXPECT_FALSE(connection_->longsProperty(w, "_NET_WM_NAME"));
    EXPECT_FALSE(connection_->stringProperty(w, "_NET_WM_PID"));
    EXPECT_FALSE(connection_->longsProperty(w, "_NET_WM_STATE"));
    XDestroyWindow(display_, w);
    XSync(display_, False);
    EXPECT_FALSE(connection_->longsProperty(w, "_NET_WM_PID"));
}

}  // namespace
}  // namespace tralune
