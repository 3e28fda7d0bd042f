#include "core/input/PreferencesInputSettings.h"

#include "core/persistence/Preferences.h"

namespace tralune {

const PreferencesInputSettings& PreferencesInputSettings::shared() {
    static const PreferencesInputSettings settings;
    return settings;
}

bool PreferencesInputSettings::isEnabled() const {
    return Preferences::shared().isEnabled();
}

std::optional<Shortcut> PreferencesInputSettings::translateShortcut() const {
    return Preferences::shared().translateShortcut();
}

std::optional<Shortcut> PreferencesInputSettings::screenshotShortcut() const {
    return Preferences::shared().screenshotShortcut();
}

double PreferencesInputSettings::holdDelay() const {
    return Preferences::shared().holdDelay();
}

}  // namespace tralune
