#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "app/DesktopBackends.h"
#include "core/platform/Clock.h"
#include "core/platform/Geometry.h"

namespace tralune::sim {
class SimDesktop;
class SimulatedInput;
}  // namespace tralune::sim

namespace tralune::app {

// Hides this process's panels for a screen grab (on the grabbing thread) and returns what shows
// them again.
using HideOwnPanels = std::function<std::function<void()>()>;

// The desktop's set-up that needs no Qt, begun before Qt's own start-up so that the two run at
// once on different cores: switching the accessibility bus on is a round trip to the session
// bus and its launcher.
class LinuxDesktopWarmUp {
public:
    LinuxDesktopWarmUp();
    ~LinuxDesktopWarmUp() { wait(); }
    LinuxDesktopWarmUp(const LinuxDesktopWarmUp&) = delete;
    LinuxDesktopWarmUp& operator=(const LinuxDesktopWarmUp&) = delete;

    void wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

// The X11 desktop of $DISPLAY; without an X display every port answers "not available". Waits
// for `warmUp` before anything reads the accessibility bus.
DesktopBackends linuxDesktopBackends(HideOwnPanels hideOwnPanels, LinuxDesktopWarmUp& warmUp);

// The demo's simulated desktop (the sample document), on the given screens (top-left-origin
// global frames, the primary first), with its simulated keyboard and mouse.
struct DemoDesktop {
    DesktopBackends backends;
    sim::SimDesktop* desktop = nullptr;  // owned by `backends`
    sim::SimulatedInput* input = nullptr;
};
DemoDesktop demoDesktopBackends(const std::vector<Rect>& screens, const Clock& clock);

}  // namespace tralune::app
