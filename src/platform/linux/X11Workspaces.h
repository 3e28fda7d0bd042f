#pragma once

namespace tralune::linux_desktop {

// Asks the window manager to show a top-level window on every workspace (`_NET_WM_DESKTOP`
// 0xFFFFFFFF): as a property before the window is mapped, and as a request to the root window
// once it may be. A window manager without workspaces ignores both. `display` is an Xlib
// Display*, kept opaque so that toolkit code can call this without Xlib's macros.
void showOnEveryWorkspace(void* display, unsigned long window);

}  // namespace tralune::linux_desktop
