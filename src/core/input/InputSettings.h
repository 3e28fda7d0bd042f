#pragma once

#include <optional>

#include "core/input/Shortcut.h"

namespace tralune {

// The settings the input monitor acts on. They are read again each time they are needed (the
// shortcuts on every keyboard event), so a change takes effect at the next event.
class InputSettings {
public:
    virtual ~InputSettings() = default;
    virtual bool isEnabled() const = 0;
    virtual std::optional<Shortcut> translateShortcut() const = 0;
    virtual std::optional<Shortcut> screenshotShortcut() const = 0;
    // Seconds a hold shortcut must be held before it fires.
    virtual double holdDelay() const = 0;
};

// Settings held in plain fields, for tests and tools.
struct FixedInputSettings final : InputSettings {
    bool enabled = true;
    std::optional<Shortcut> translate;
    std::optional<Shortcut> screenshot;
    double delay = 0.3;

    bool isEnabled() const override { return enabled; }
    std::optional<Shortcut> translateShortcut() const override { return translate; }
    std::optional<Shortcut> screenshotShortcut() const override { return screenshot; }
    double holdDelay() const override { return delay; }
};

}  // namespace tralune
