#include "X11Fixture.h"
#include "platform/linux/X11IdleTime.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace tralune {
namespace {

class X11IdleTimeTest : public testing::X11Fixture {};

TEST_F(X11IdleTimeTest, GrowsWithoutInputAndRestartsAfterIt) {
    linux_desktop::X11IdleTime idle(*connection_);
    const auto first = idle.secondsSinceLastInput();
    ASSERT_TRUE(first);
    // The server's idle clock advances in real time; wait for it to move.
    std::optional<double> later;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        later = idle.secondsSinceLastInput();
        if (later && *later >= *first + 0.2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(later);
    ASSERT_GE(*later, *first + 0.2);

    XTestFakeKeyEvent(display_, 38, True, CurrentTime);
    XTestFakeKeyEvent(display_, 38, False, CurrentTime);
    XSync(display_, False);
    const auto after = idle.secondsSinceLastInput();
    ASSERT_TRUE(after);
    EXPECT_LT(*after, *later);
}

TEST(X11IdleTime, UnknownWithoutADisplay) {
    linux_desktop::X11Connection closed(":no-such-display");
    linux_desktop::X11IdleTime idle(closed);
    EXPECT_EQ(idle.secondsSinceLastInput(), std::nullopt);
}

}  // namespace
}  // namespace tralune
