#pragma once

#include "core/input/InputSettings.h"
#include "core/persistence/Preferences.h"

namespace tralune {

// The input monitor's settings, read from the preferences at each use.
class PreferenceInputSettings final : public InputSettings {
public:
    explicit PreferenceInputSettings(const Preferences& preferences) : p_(preferences) {}
    bool isEnabled() const override { return p_.isEnabled.get(); }
    std::optional<Shortcut> translateShortcut() const override {
        return p_.translateShortcut.get();
    }
    std::optional<Shortcut> screenshotShortcut() const override {
        return p_.screenshotShortcut.get();
    }
    double holdDelay() const override { return p_.holdDelay.get(); }

private:
    const Preferences& p_;
};

}  // namespace tralune
