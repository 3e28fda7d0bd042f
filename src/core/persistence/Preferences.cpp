#include "core/persistence/Preferences.h"

#include <cmath>

#include "core/platform/LoginItems.h"
#include "core/runtime/Log.h"

namespace tralune {

namespace {

using Modifiers = Shortcut::Modifiers;

constexpr double kDefaultHoldDelay = 0.3;
constexpr double kDefaultFontSize = 14.0;

// Keeps nothing: the domain of preferences used before the application installed its own.
class NoStorage final : public DefaultsStorage {
public:
    DefaultsDomain load() override { return {}; }
    bool save(const DefaultsDomain&) override { return true; }
};

std::unique_ptr<Preferences>& installed() {
    static std::unique_ptr<Preferences> instance;
    return instance;
}

Provider providerFromStored(const std::optional<std::string>& raw) {
    if (raw == "openai") return Provider::openAI;
    if (raw == "deepseek") return Provider::deepSeek;
    return Provider::openRouter;
}

std::optional<Shortcut> loadShortcut(const UserDefaults& defaults, const std::string& key,
                                     const Shortcut& fallback) {
    const auto data = defaults.data(key);
    if (!data) return fallback;
    const auto decoded = decodeStoredShortcut(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!decoded) return fallback;
    return *decoded;  // none when the user switched the gesture off
}

}  // namespace

struct Preferences::Loaded {
    bool onboarded;
    bool enabled;
    StringList targets;
    Provider provider;
    StringMap models;
    bool thinking;
    std::optional<Shortcut> translateShortcut;
    std::optional<Shortcut> screenshotShortcut;
    double holdDelay;
    double fontSize;
    bool historyEnabled;
    StringList excluded;

    static Loaded from(UserDefaults& defaults) {
        defaults.registerDefaults({
            {"enabled", true},
            {"holdDelay", kDefaultHoldDelay},
            {"fontSize", kDefaultFontSize},
            {"historyEnabled", true},
            {"excluded", defaultExcludedBundleIDs()},
        });
        const Fallbacks fallbacks = fallbackShortcuts(defaults.string("triggerKey"));
        // A font size that is no number at all would leave the popup without text.
        const double fontSize = defaults.number("fontSize");
        return Loaded{
            defaults.boolean("onboarded"),
            defaults.boolean("enabled"),
            defaults.stringList("targets").value_or(StringList{}),
            providerFromStored(defaults.string("provider")),
            defaults.stringMap("models").value_or(StringMap{}),
            defaults.boolean("thinking"),
            loadShortcut(defaults, "translateShortcut", fallbacks.translate),
            loadShortcut(defaults, "screenshotShortcut", fallbacks.screenshot),
            adjustedHoldDelay(defaults.number("holdDelay")),
            std::isfinite(fontSize) ? fontSize : kDefaultFontSize,
            defaults.boolean("historyEnabled"),
            defaults.stringList("excluded").value_or(defaultExcludedBundleIDs()),
        };
    }
};

Preferences& Preferences::shared() {
    auto& instance = installed();
    if (!instance) {
        Logger("preferences")
            .error(
                "Preferences used before the settings domain was installed; nothing will be saved");
        install(std::make_shared<UserDefaults>(std::make_unique<NoStorage>()));
    }
    return *instance;
}

Preferences& Preferences::install(std::shared_ptr<UserDefaults> defaults,
                                  std::shared_ptr<LoginItemService> loginItems) {
    Loaded loaded = Loaded::from(*defaults);
    installed().reset(
        new Preferences(std::move(defaults), std::move(loginItems), std::move(loaded)));
    return *installed();
}

Preferences::Preferences(std::shared_ptr<UserDefaults> defaults,
                         std::shared_ptr<LoginItemService> loginItems, Loaded loaded)
    : hasCompletedOnboarding(loaded.onboarded,
                             [this](const bool& v) { defaults_->set("onboarded", v); }),
      isEnabled(loaded.enabled, [this](const bool& v) { defaults_->set("enabled", v); }),
      targetCodes(std::move(loaded.targets),
                  [this](const StringList& v) { defaults_->set("targets", v); }),
      provider(
          loaded.provider,
          [this](const Provider& v) { defaults_->set("provider", std::string(v.rawValue())); }),
      thinkingEnabled(loaded.thinking, [this](const bool& v) { defaults_->set("thinking", v); }),
      translateShortcut(loaded.translateShortcut,
                        [this](const std::optional<Shortcut>& v) {
                            const std::string json = encodeStoredShortcut(v);
                            defaults_->set("translateShortcut", Bytes(json.begin(), json.end()));
                        }),
      screenshotShortcut(loaded.screenshotShortcut,
                         [this](const std::optional<Shortcut>& v) {
                             const std::string json = encodeStoredShortcut(v);
                             defaults_->set("screenshotShortcut", Bytes(json.begin(), json.end()));
                         }),
      holdDelay(loaded.holdDelay, [this](const double& v) { defaults_->set("holdDelay", v); }),
      fontSize(loaded.fontSize, [this](const double& v) { defaults_->set("fontSize", v); }),
      historyEnabled(loaded.historyEnabled,
                     [this](const bool& v) { defaults_->set("historyEnabled", v); }),
      excludedBundleIDs(std::move(loaded.excluded),
                        [this](const StringList& v) { defaults_->set("excluded", v); }),
      defaults_(std::move(defaults)),
      loginItems_(std::move(loginItems)),
      models_(std::move(loaded.models)) {}

const StringList& Preferences::defaultExcludedBundleIDs() {
    static const StringList ids{
        "com.1password.1password",
        "com.agilebits.onepassword7",
        "com.bitwarden.desktop",
        "com.apple.Passwords",
        "com.apple.keychainaccess",
#ifdef __linux__
        // The same password managers, and GNOME's Passwords and Keys, by their desktop ids.
        "org.keepassxc.KeePassXC",
        "bitwarden",
        "1password",
        "org.gnome.seahorse.Application",
#endif
    };
    return ids;
}

Preferences::Fallbacks Preferences::fallbackShortcuts(
    const std::optional<std::string>& triggerKey) {
    const auto side = triggerKey ? sideFromRawValue(*triggerKey) : std::nullopt;
    if (side)
        return {Shortcut::hold(Modifiers::option, *side),
                Shortcut::hold(Modifiers::option | Modifiers::shift, *side)};
    return {Shortcut::hold(Modifiers::control | Modifiers::command),
            Shortcut::hold(Modifiers::option | Modifiers::command)};
}

double Preferences::adjustedHoldDelay(double stored) {
    // A stored value that is no number gets the default rather than an endless or instant hold.
    if (!std::isfinite(stored)) return kDefaultHoldDelay;
    double delay = std::round(stored * 10) / 10;
    if (delay <= 0.2) delay = 0.2;
    if (delay > 1.5) delay = 1.5;
    return delay;
}

std::vector<Language> Preferences::targets() const {
    std::vector<Language> languages;
    for (const std::string& code : targetCodes()) {
        if (auto language = Language::named(code)) languages.push_back(*language);
    }
    return languages;
}

bool Preferences::usesHold() const {
    if (translateShortcut() && translateShortcut()->isHold()) return true;
    return screenshotShortcut() && screenshotShortcut()->isHold();
}

void Preferences::setModelOverride(const std::string& model, Provider provider) {
    models_.insert_or_assign(std::string(provider.rawValue()), model);
    defaults_->set("models", models_);
    modelsChanged_.emit();
}

std::optional<std::string> Preferences::modelOverride(Provider provider) const {
    if (auto it = models_.find(std::string(provider.rawValue())); it != models_.end())
        return it->second;
    return std::nullopt;
}

bool Preferences::launchAtLogin() const {
    return loginItems_ && loginItems_->isEnabled();
}

void Preferences::setLaunchAtLogin(bool enabled) {
    std::optional<std::string> failure = "no login-item service";
    if (loginItems_)
        failure = enabled ? loginItems_->registerMainApp() : loginItems_->unregisterMainApp();
    if (failure) Logger("preferences").error("Tralune: launch at login change failed: " + *failure);
}

std::int64_t Preferences::onboardingStep() const {
    return defaults_->integer("onboardingStep");
}
void Preferences::setOnboardingStep(std::int64_t step) {
    defaults_->set("onboardingStep", step);
}

bool Preferences::screenRecordingSetupPending() const {
    return defaults_->boolean("screenRecordingSetupPending");
}
void Preferences::setScreenRecordingSetupPending(bool pending) {
    defaults_->set("screenRecordingSetupPending", pending);
}

std::optional<std::string> Preferences::lastLaunchedVersion() const {
    return defaults_->string("lastLaunchedVersion");
}
void Preferences::setLastLaunchedVersion(const std::string& version) {
    defaults_->set("lastLaunchedVersion", version);
}

std::optional<std::string> Preferences::unseenRelease() const {
    return defaults_->string("unseenRelease");
}
void Preferences::setUnseenRelease(const std::optional<std::string>& version) {
    if (version)
        defaults_->set("unseenRelease", *version);
    else
        defaults_->remove("unseenRelease");
}

}  // namespace tralune
