// Before Xlib, whose KeyPress macro would rename the core's type.
#include "core/input/InputMonitor.h"
#include "core/input/InputSettings.h"
#include "core/runtime/VirtualMainQueue.h"

namespace tralune {
namespace {

// Before Xlib too.
struct Delegate final : InputMonitorDelegate {
    std::vector<std::string> calls;
    std::vector<keys::KeyCode> swallow;

    void screenshotRequested(Point) override { calls.push_back("screenshot"); }
    void holdStarted(Point at) override {
        calls.push_back("hold " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    }
    void holdEnded() override { calls.push_back("end"); }
    bool keyPressed(const KeyPress& key) override {
        calls.push_back("key " + std::to_string(key.keyCode));
        return std::find(swallow.begin(), swallow.end(), key.keyCode) != swallow.end();
    }
};

}  // namespace
}  // namespace tralune

// clang-format off
#include "X11InputFixture.h"
// clang-format on

namespace tralune {
namespace {

namespace xkey = testing::xkey;
using Modifiers = Shortcut::Modifiers;

// The core's monitor on the real adapter: what the user does on the desktop.
class X11InputMonitorTest : public testing::X11InputFixture {
protected:
    void SetUp() override {
        X11InputFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createFocusWindow();
        settings_.translate = Shortcut::hold(Modifiers::control | Modifiers::command);
        settings_.screenshot = Shortcut::press(Modifiers::control | Modifiers::option, keys::t);
        monitor_ = std::make_unique<InputMonitor>(*input_, main_, settings_);
        monitor_->setDelegate(&delegate_);
        ASSERT_TRUE(monitor_->start());
    }
    void TearDown() override {
        monitor_.reset();
        X11InputFixture::TearDown();
    }

    bool pumpUntilCalls(std::size_t count) {
        return pumpUntil([&] { return delegate_.calls.size() >= count; });
    }
    // Every key the window got is in by the time a later ungrabbed key arrived.
    void settleWindow() {
        const auto before = receivedCount(xkey::q);
        type(xkey::q);
        ASSERT_TRUE(pumpUntil([&] { return receivedCount(xkey::q) > before; }));
        input_->processPending();
        XSync(display_, False);
        readWindowEvents();
    }

    VirtualMainQueue main_;
    FixedInputSettings settings_;
    Delegate delegate_;
    std::unique_ptr<InputMonitor> monitor_;
};

TEST_F(X11InputMonitorTest, HoldingControlSuperStartsAHoldWhereThePointerIs) {
    moveTo(300, 100);
    key(xkey::controlL, true);
    key(xkey::superL, true);
    ASSERT_TRUE(pumpUntil([&] { return monitor_->pending().has_value(); }));
    main_.advance(std::chrono::milliseconds(300));
    ASSERT_EQ(delegate_.calls, (std::vector<std::string>{"hold 300,668"}));
    key(xkey::superL, false);
    ASSERT_TRUE(pumpUntilCalls(2));
    EXPECT_EQ(delegate_.calls.back(), "end");
    key(xkey::controlL, false);
}

TEST_F(X11InputMonitorTest, PressShortcutAndClaimedKeysAreSwallowedOtherKeysGoThrough) {
    key(xkey::controlL, true);
    key(xkey::altL, true);
    type(28);  // T
    key(xkey::altL, false);
    key(xkey::controlL, false);
    ASSERT_TRUE(pumpUntilCalls(1));
    EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"screenshot"}));
    settleWindow();
    EXPECT_EQ(receivedCount(28), 0) << "the shortcut's key is swallowed";

    // The popup is up: it claims Escape and Tab and swallows only Escape.
    delegate_.swallow = {keys::escape};
    monitor_->setClaimedKeys({{keys::escape, Modifiers(), false}, {keys::tab, Modifiers(), false}});
    type(xkey::escape);
    type(xkey::tab);
    type(xkey::a);
    settleWindow();
    EXPECT_EQ(receivedCount(xkey::escape), 0);
    EXPECT_EQ(receivedCount(xkey::tab), 1);
    EXPECT_EQ(receivedCount(xkey::a), 1);

    // Popup gone: Escape is no longer reserved, whatever the delegate would answer.
    monitor_->setClaimedKeys({});
    type(xkey::escape);
    settleWindow();
    EXPECT_EQ(receivedCount(xkey::escape), 1);
}

}  // namespace
}  // namespace tralune
