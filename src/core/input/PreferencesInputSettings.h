#pragma once

#include "core/input/InputSettings.h"

namespace tralune {

// The input settings of the application: whatever `Preferences::shared()` holds at the moment
// of asking (also after the preferences were installed anew).
class PreferencesInputSettings final : public InputSettings {
public:
    static const PreferencesInputSettings& shared();

    bool isEnabled() const override;
    std::optional<Shortcut> translateShortcut() const override;
    std::optional<Shortcut> screenshotShortcut() const override;
    double holdDelay() const override;
};

}  // namespace tralune
