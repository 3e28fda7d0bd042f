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

// The X11 desktop of $DISPLAY; without an X display every port answers "not available".
// Nothing in it needs Qt, so it is built on a thread of its own, begun before Qt's start-up, and
// the two run at once: its X connections and round trips, and switching the accessibility bus
// on, would otherwise come before the tray icon.
class LinuxDesktopStartup {
public:
    explicit LinuxDesktopStartup(HideOwnPanels hideOwnPanels);
    ~LinuxDesktopStartup();
    LinuxDesktopStartup(const LinuxDesktopStartup&) = delete;
    LinuxDesktopStartup& operator=(const LinuxDesktopStartup&) = delete;

    // Waits for the bundle and finishes it on this thread; once, after the QApplication exists.
    DesktopBackends backends();

private:
    std::thread thread_;
    DesktopBackends built_;
};

// The demo's simulated desktop (the sample document), on the given screens (top-left-origin
// global frames, the primary first), with its simulated keyboard and mouse.
struct DemoDesktop {
    DesktopBackends backends;
    sim::SimDesktop* desktop = nullptr;  // owned by `backends`
    sim::SimulatedInput* input = nullptr;
};
DemoDesktop demoDesktopBackends(const std::vector<Rect>& screens, const Clock& clock);

}  // namespace tralune::app
