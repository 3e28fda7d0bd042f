#pragma once

#include "core/platform/KeyboardLayout.h"

namespace tralune::sim {

// The US layout: what each key of the main block and the keypad types without modifiers.
// Modifier, function and navigation keys type nothing here.
class UsKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<std::string> characters(keys::KeyCode keyCode) const override;
};

}  // namespace tralune::sim
