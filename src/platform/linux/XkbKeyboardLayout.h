#pragma once

#include "core/platform/KeyboardLayout.h"
#include "platform/linux/X11Connection.h"

namespace tralune::linux_desktop {

// The characters of keys on the X server's current keyboard group (XKB). A canonical key code
// becomes an X key code through the core's evdev table (X key code = evdev code + 8); the
// keysym at the group's first level becomes UTF-8.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    explicit XkbKeyboardLayout(X11Connection& connection) : connection_(connection) {}

    std::optional<std::string> characters(keys::KeyCode keyCode) const override;

private:
    X11Connection& connection_;
};

}  // namespace tralune::linux_desktop
