#pragma once

#include <functional>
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

// The X11 desktop of $DISPLAY with the adapters that exist; ports without a Linux adapter yet
// (accessibility, input) answer "not available". Without an X display every port does.
DesktopBackends linuxDesktopBackends(HideOwnPanels hideOwnPanels);

// The demo's simulated desktop (the sample document), on the given screens (top-left-origin
// global frames, the primary first), with its simulated keyboard and mouse.
struct DemoDesktop {
    DesktopBackends backends;
    sim::SimDesktop* desktop = nullptr;  // owned by `backends`
    sim::SimulatedInput* input = nullptr;
};
DemoDesktop demoDesktopBackends(const std::vector<Rect>& screens, const Clock& clock);

}  // namespace tralune::app
