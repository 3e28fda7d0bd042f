#pragma once

#include <optional>
#include <vector>

#include "core/platform/Accessibility.h"
#include "core/platform/Geometry.h"

namespace tralune {

// One on-screen window as the window server describes it; any field may be missing.
struct WindowInfo {
    std::optional<int> layer;    // 0 for ordinary application windows
    std::optional<Rect> bounds;  // top-left-origin global coordinates
    std::optional<ProcessID> ownerPID;
    // The pointer passes through it to what lies beneath (an outline drawn over other windows).
    bool ignoresMouseEvents = false;
};

// Port: the windows on screen.
class WindowList {
public:
    virtual ~WindowList() = default;
    // On-screen windows, front to back, without desktop elements; empty when unknown.
    virtual std::vector<WindowInfo> onScreenWindows() = 0;
};

class UnavailableWindowList final : public WindowList {
public:
    std::vector<WindowInfo> onScreenWindows() override { return {}; }
};

}  // namespace tralune
