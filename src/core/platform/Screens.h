#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/Geometry.h"

namespace tralune {

// One display as the desktop arranges it, in global bottom-left-origin points.
struct Screen {
    Rect frame;
    Rect visibleFrame;                           // without panels and docks
    double backingScale = 1;                     // pixels per point
    std::optional<std::uint32_t> displayNumber;  // matches CaptureDisplay::displayId

    bool operator==(const Screen&) const = default;
};

// The first screen whose frame contains the point, in the given order; else `main`.
inline std::optional<Screen> screenContaining(const std::vector<Screen>& screens,
                                              const std::optional<Screen>& main, Point point) {
    for (const auto& s : screens) {
        if (s.frame.contains(point)) return s;
    }
    return main;
}

// Port: the screens of the desktop.
class Screens {
public:
    virtual ~Screens() = default;
    // In the system's order.
    virtual std::vector<Screen> screens() const = 0;
    // The primary screen; nullopt only when there is no screen at all.
    virtual std::optional<Screen> mainScreen() const = 0;

    // The screen that holds a point, or the main screen when none does.
    std::optional<Screen> containing(Point point) const {
        return screenContaining(screens(), mainScreen(), point);
    }
};

// No display attached (a headless session).
class NoScreens final : public Screens {
public:
    std::vector<Screen> screens() const override { return {}; }
    std::optional<Screen> mainScreen() const override { return std::nullopt; }
};

}  // namespace tralune
