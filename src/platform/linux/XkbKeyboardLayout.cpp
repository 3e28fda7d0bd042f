#include "platform/linux/XkbKeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon.h>

namespace tralune::linux_desktop {

std::optional<std::string> XkbKeyboardLayout::characters(keys::KeyCode keyCode) const {
    const auto evdev = keys::evdevForKeyCode(keyCode);
    if (!evdev || !connection_.isOpen()) return std::nullopt;
    const int xKeyCode = *evdev + 8;
    if (xKeyCode < 8 || xKeyCode > 255) return std::nullopt;

    auto lock = connection_.lock();
    Display* display = connection_.display();
    XkbStateRec state{};
    unsigned int group = 0;
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) group = state.group;
    KeySym keysym = NoSymbol;
    connection_.trapErrors(
        [&] { keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(xKeyCode), group, 0); });
    if (keysym == NoSymbol) return std::nullopt;

    char utf8[16] = {};
    const int written = xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(keysym), utf8, sizeof utf8);
    // The count includes the terminating NUL; 0 means the keysym types nothing.
    if (written <= 1) return std::nullopt;
    return std::string(utf8, static_cast<std::size_t>(written - 1));
}

}  // namespace tralune::linux_desktop
