#pragma once

#include "core/platform/WindowList.h"
#include "platform/linux/X11Connection.h"

namespace tralune::linux_desktop {

// The windows on an X screen. With a window manager, its _NET_CLIENT_LIST_STACKING gives the
// order; without one, the root's children do (XQueryTree, bottom to top). Popups that bypass
// the window manager (menus, tooltips) lie above every managed window. Bounds are the frame the
// user sees: the client plus the manager's decorations, without a client-side shadow, in
// top-left global coordinates (the primary monitor's top-left corner is the origin).
//
// Windows with an empty input shape ignore mouse events.
//
// Layers: 0 for ordinary windows and dialogs, 20 for docks and panels, 101 for menus, tooltips,
// notifications and other unmanaged popups. Desktop windows, hidden (minimised) windows and
// windows of other desktops are left out.
class X11WindowList final : public WindowList {
public:
    explicit X11WindowList(X11Connection& connection) : connection_(connection) {}

    std::vector<WindowInfo> onScreenWindows() override;

    static constexpr int kNormalLayer = 0;
    static constexpr int kDockLayer = 20;
    static constexpr int kPopupLayer = 101;

private:
    X11Connection& connection_;
};

}  // namespace tralune::linux_desktop
