#include "platform/linux/X11Workspaces.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tralune::linux_desktop {

void showOnEveryWorkspace(void* opaqueDisplay, unsigned long window) {
    auto* display = static_cast<Display*>(opaqueDisplay);
    if (!display || !window) return;
    const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
    const unsigned long all = 0xFFFFFFFFUL;
    XChangeProperty(display, window, desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&all), 1);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = desktop;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(all);
    request.xclient.data.l[1] = 2;  // from a pager-like source: applied, not second-guessed
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

}  // namespace tralune::linux_desktop
