#pragma once

// A private X server for tests of the X11 adapters: Xvfb picks a free display number itself
// (-displayfd) and tells it once it accepts connections.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "Processes.h"

namespace tralune::testing {

class XvfbServer {
public:
    // "WIDTHxHEIGHTxDEPTH" of screen 0.
    explicit XvfbServer(const std::string& geometry = "1024x768x24") {
        if (system("command -v Xvfb >/dev/null 2>&1") != 0) return;
        child_ = spawnChild({"Xvfb", "-displayfd", "1", "-screen", "0", geometry, "-nolisten",
                             "tcp", "-noreset", "+extension", "RANDR"},
                            false, true);
        const std::string number = readLine(child_.out, std::chrono::seconds(10));
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
            name_ = ":" + number;
        }
    }
    ~XvfbServer() { stopChild(child_); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Empty when Xvfb is missing or did not start.
    const std::string& name() const { return name_; }

private:
    Child child_;
    std::string name_;
};

}  // namespace tralune::testing

// Skips the test when no private X server could be started.
#define TRALUNE_REQUIRE_XVFB(server)                                                     \
    if ((server).name().empty()) {                                                       \
        GTEST_SKIP() << "Xvfb is not installed or did not start; X11 adapters untested"; \
    }
