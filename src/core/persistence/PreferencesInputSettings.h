#pragma once

#include "core/input/InputSettings.h"
#include "core/persistence/Preferences.h"

namespace tralune {

// The input monitor's settings, read from `Preferences::shared()` at every question, so that a
// change (or a newly installed instance) counts from the next keyboard event on.
class PreferencesInputSettings final : public InputSettings {
public:
    bool isEnabled() const override { return Preferences::shared().isEnabled(); }
    std::optional<Shortcut> translateShortcut() const override {
        return Preferences::shared().translateShortcut();
    }
    std::optional<Shortcut> screenshotShortcut() const override {
        return Preferences::shared().screenshotShortcut();
    }
    double holdDelay() const override { return Preferences::shared().holdDelay(); }
};

}  // namespace tralune
