#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/Screens.h"
#include "platform/linux/X11Connection.h"

namespace tralune::linux_desktop {

// One RandR monitor in root-window pixels. The id is the monitor's name atom, which stays the
// same while the output is connected; the whole root window stands in when RandR is missing.
struct X11Monitor {
    std::uint32_t id = 0;
    Rect frame;
    bool primary = false;
};

// In the server's order, the primary monitor flagged (the first one when none is).
std::vector<X11Monitor> x11Monitors(const X11Connection& connection);
// The primary monitor's frame in root pixels: its top-left corner is the origin of the
// top-left global coordinates.
Rect x11PrimaryFrame(const X11Connection& connection);

// The desktop's monitors through RandR. X11 has no points apart from pixels, so the backing
// scale is 1. Frames and work areas are turned into bottom-left global coordinates here, with
// the primary monitor's top-left corner as the root of the flip.
class X11Screens final : public Screens {
public:
    explicit X11Screens(X11Connection& connection) : connection_(connection) {}

    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;

    // The pointer in bottom-left global coordinates; none when the server does not answer.
    std::optional<Point> pointerLocation() const;

private:
    X11Connection& connection_;
};

}  // namespace tralune::linux_desktop
