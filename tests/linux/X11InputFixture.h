#pragma once

// The input adapter on a private X server, with exact key codes injected through XTest from the
// test's own connection and a focused window of the test's that records the keys it receives.

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "X11Fixture.h"
// after X11Fixture.h: Xlib's macros must not reach gtest
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include "platform/linux/X11Input.h"

namespace tralune::testing {

// X key codes of Xvfb's evdev-style keymap.
namespace xkey {
inline constexpr unsigned escape = 9, one = 10, tab = 23, q = 24, returnKey = 36, a = 38, c = 54;
inline constexpr unsigned space = 65, capsLock = 66, f1 = 67, keypadEnter = 104, leftArrow = 113;
inline constexpr unsigned controlL = 37, controlR = 105, shiftL = 50, shiftR = 62, altL = 64;
inline constexpr unsigned altR = 108, superL = 133, superR = 134;
}  // namespace xkey

class X11InputFixture : public X11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        input_ = std::make_unique<linux_desktop::X11Input>(server_.name());
        ASSERT_TRUE(input_->isAvailable()) << "Xvfb offers RECORD";
    }
    void TearDown() override {
        input_.reset();
        X11Fixture::TearDown();
    }

    // A tap for every event type, attached; it swallows what `decide` says.
    std::shared_ptr<EventTap> makeTap(std::function<TapDecision(const TapEvent&)> decide =
                                          [](const TapEvent&) { return TapDecision::pass; }) {
        auto tap = input_->createTap(~TapEventMask{0}, TapOptions::activeFilter,
                                     [this, decide](const TapEvent& event) {
                                         seen_.push_back(event);
                                         return decide(event);
                                     });
        if (!tap) return nullptr;
        source_ = input_->createSource(tap);
        input_->addToMainLoop(source_);
        tap->setEnabled(true);
        return tap;
    }

    void key(unsigned code, bool down) {
        XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
        XSync(display_, False);
    }
    // The server's own auto-repeat, made quick so that a held key repeats within the test.
    void setQuickAutoRepeat() {
        XAutoRepeatOn(display_);
        XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, 30, 20);
        XSync(display_, False);
    }
    void type(unsigned code) {
        key(code, true);
        key(code, false);
    }
    void button(unsigned number, bool down) {
        XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
        XSync(display_, False);
    }
    void moveTo(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XSync(display_, False);
    }

    // Waits, up to a generous deadline, on the adapter's descriptors and the test's
    // connection until `done` holds.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            input_->processPending();
            readWindowEvents();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::vector<pollfd> fds;
            for (const int fd : input_->fileDescriptors()) fds.push_back({fd, POLLIN, 0});
            fds.push_back({ConnectionNumber(display_), POLLIN, 0});
            poll(fds.data(), fds.size(), 50);
        }
    }

    // Taps' events of one type.
    std::vector<TapEvent> seen(TapEventType type) const {
        std::vector<TapEvent> events;
        for (const auto& e : seen_) {
            if (e.type == type) events.push_back(e);
        }
        return events;
    }
    bool sawKeyDown(keys::KeyCode code) const {
        for (const auto& e : seen_) {
            if (e.type == TapEventType::keyDown && e.keyCode == code) return true;
        }
        return false;
    }

    // A mapped window of the test's with the input focus, recording key presses.
    void createFocusWindow() {
        focus_ = createWindow({.x = 10, .y = 10, .width = 200, .height = 100});
        XSelectInput(display_, focus_, KeyPressMask);
        XSetInputFocus(display_, focus_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    void readWindowEvents() {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == KeyPress && event.xkey.window == focus_) {
                received_.push_back(event.xkey.keycode);
            }
        }
    }
    long receivedCount(unsigned code) const {
        return std::count(received_.begin(), received_.end(), code);
    }

    std::unique_ptr<linux_desktop::X11Input> input_;
    std::shared_ptr<EventTapSource> source_;
    std::vector<TapEvent> seen_;
    Window focus_ = 0;
    std::vector<unsigned> received_;
};

}  // namespace tralune::testing
