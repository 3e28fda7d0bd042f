#pragma once

// A private X server with a client connection of the test's own, for creating windows whose
// pids, geometry, types and colours are known.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
// after gtest: Xlib's macros must not reach its headers
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "XvfbServer.h"
#include "platform/linux/X11Connection.h"

namespace tralune::testing {

struct TestWindowSpec {
    int x = 0, y = 0, width = 100, height = 100;
    std::optional<long> pid;
    unsigned long rgb = 0xffffff;
    bool overrideRedirect = false;
    const char* type = nullptr;  // _NET_WM_WINDOW_TYPE_…
};

class X11Fixture : public ::testing::Test {
protected:
    explicit X11Fixture(const std::string& geometry = "1024x768x24") : server_(geometry) {}

    void SetUp() override {
        TRALUNE_REQUIRE_XVFB(server_);
        connection_ = std::make_unique<linux_desktop::X11Connection>(server_.name());
        ASSERT_TRUE(connection_->isOpen());
        display_ = XOpenDisplay(server_.name().c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }

    Atom atom(const char* name) { return XInternAtom(display_, name, False); }
    Window root() { return DefaultRootWindow(display_); }

    void setLongs(Window window, const char* name, Atom type, std::vector<long> values) {
        XChangeProperty(display_, window, atom(name), type, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        XSync(display_, False);
    }

    // Created, mapped and known to the server when this returns.
    Window createWindow(const TestWindowSpec& spec) {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = spec.rgb;
        attributes.override_redirect = spec.overrideRedirect;
        const Window w =
            XCreateWindow(display_, root(), spec.x, spec.y, static_cast<unsigned>(spec.width),
                          static_cast<unsigned>(spec.height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
        if (spec.pid) setLongs(w, "_NET_WM_PID", XA_CARDINAL, {*spec.pid});
        if (spec.type) setLongs(w, "_NET_WM_WINDOW_TYPE", XA_ATOM, {long(atom(spec.type))});
        XMapRaised(display_, w);
        XClearWindow(display_, w);
        XSync(display_, False);
        return w;
    }

    XvfbServer server_;
    std::unique_ptr<linux_desktop::X11Connection> connection_;
    Display* display_ = nullptr;
};

}  // namespace tralune::testing
