#pragma once

#include <optional>
#include <string>

#include "core/input/KeyCodes.h"

namespace tralune {

// Port: the keyboard layout the user types with.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // What the key types on the current layout with no modifier held, as UTF-8 and exactly as the
    // layout gives it (lower case, possibly white space or a control character); none when the
    // layout maps the key to nothing or no layout can be read.
    virtual std::optional<std::string> characters(keys::KeyCode keyCode) const = 0;
};

}  // namespace tralune
