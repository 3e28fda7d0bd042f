#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/input/Shortcut.h"
#include "core/persistence/Setting.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/Signal.h"
#include "core/translation/Language.h"
#include "core/translation/Provider.h"

namespace tralune {

class LoginItemService;

// Every user setting, loaded from the settings domain once and written back at each change.
// Settings are read from here at the moment they are used. Main thread only.
class Preferences {
public:
    // The one instance. The application installs it over its settings domain at launch; used
    // before that, it lives over an empty domain kept in memory only.
    static Preferences& shared();
    static Preferences& install(std::shared_ptr<UserDefaults> defaults,
                                std::shared_ptr<LoginItemService> loginItems = nullptr);

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    Setting<bool> hasCompletedOnboarding;                 // "onboarded"
    Setting<bool> isEnabled;                              // "enabled"
    Setting<StringList> targetCodes;                      // "targets"
    Setting<Provider> provider;                           // "provider"
    Setting<bool> thinkingEnabled;                        // "thinking"
    Setting<std::optional<Shortcut>> translateShortcut;   // "translateShortcut"; none: switched off
    Setting<std::optional<Shortcut>> screenshotShortcut;  // "screenshotShortcut"
    Setting<double> holdDelay;                            // "holdDelay", seconds
    Setting<double> fontSize;                             // "fontSize", points
    Setting<bool> historyEnabled;                         // "historyEnabled"
    Setting<StringList> excludedBundleIDs;  // "excluded": applications whose text is never read

    // The catalogue languages of `targetCodes`, in order; unknown codes are skipped.
    std::vector<Language> targets() const;
    // Whether a gesture is a hold (the hold duration matters then).
    bool usesHold() const;

    // The model chosen for a provider; an empty entry counts as none for `Provider::model`.
    void setModelOverride(const std::string& model, Provider provider);
    std::optional<std::string> modelOverride(Provider provider) const;
    // Told at every `setModelOverride`, changed or not.
    [[nodiscard]] Connection observeModels(std::function<void()> observer) {
        return modelsChanged_.connect(std::move(observer));
    }

    // Start at login, through the system's login-item service; not kept in the settings domain.
    // A failed change is logged and changes nothing.
    bool launchAtLogin() const;
    void setLaunchAtLogin(bool enabled);

    // Keys of the same domain that other components own.
    std::int64_t onboardingStep() const;
    void setOnboardingStep(std::int64_t step);
    bool screenRecordingSetupPending() const;
    void setScreenRecordingSetupPending(bool pending);
    std::optional<std::string> lastLaunchedVersion() const;
    void setLastLaunchedVersion(const std::string& version);
    std::optional<std::string> unseenRelease() const;
    void setUnseenRelease(const std::optional<std::string>& version);  // none removes it

    UserDefaults& defaults() { return *defaults_; }

    // The applications excluded until the user changes the list.
    static const StringList& defaultExcludedBundleIDs();
    // The shortcuts used when none is stored, from the legacy "triggerKey".
    struct Fallbacks {
        Shortcut translate;
        Shortcut screenshot;
    };
    static Fallbacks fallbackShortcuts(const std::optional<std::string>& triggerKey);
    // The hold delay as loaded: to a tenth of a second, within 0.2 to 1.5.
    static double adjustedHoldDelay(double stored);

private:
    struct Loaded;
    Preferences(std::shared_ptr<UserDefaults> defaults,
                std::shared_ptr<LoginItemService> loginItems, Loaded loaded);

    std::shared_ptr<UserDefaults> defaults_;
    std::shared_ptr<LoginItemService> loginItems_;
    StringMap models_;
    Signal<> modelsChanged_;
};

}  // namespace tralune
