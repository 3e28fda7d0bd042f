#include "core/persistence/Preferences.h"
#include "core/persistence/PreferencesInputSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "core/runtime/Log.h"
#include "platform/sim/MemoryDefaults.h"
#include "platform/sim/MemoryLoginItems.h"

namespace tralune {
namespace {

using M = Shortcut::Modifiers;
using Side = Shortcut::Side;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class CapturedLog final : public LogSink {
public:
    void write(const LogRecord& r) override {
        std::lock_guard lock(mutex);
        lines.emplace_back(r.message);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Launches the preferences over a stored domain, as the application does at start-up.
class PreferencesTest : public ::testing::Test {
protected:
    Preferences& launch(DefaultsDomain stored = {}) {
        auto storage = std::make_unique<sim::MemoryDefaults>(std::move(stored));
        memory = storage.get();
        return Preferences::install(std::make_shared<UserDefaults>(std::move(storage)), loginItems);
    }
    // Quits and launches again over what was saved.
    Preferences& relaunch() { return launch(memory->saved()); }

    sim::MemoryDefaults* memory = nullptr;
    std::shared_ptr<sim::MemoryLoginItems> loginItems = std::make_shared<sim::MemoryLoginItems>();
};

TEST_F(PreferencesTest, AFreshDomainGivesTheDefaults) {
    Preferences& p = launch();
    EXPECT_FALSE(p.hasCompletedOnboarding());
    EXPECT_TRUE(p.isEnabled());
    EXPECT_TRUE(p.targetCodes().empty());
    EXPECT_EQ(p.provider(), Provider::openRouter);
    for (Provider provider : Provider::all()) EXPECT_EQ(p.modelOverride(provider), std::nullopt);
    EXPECT_FALSE(p.thinkingEnabled());
    EXPECT_EQ(p.translateShortcut(), Shortcut::hold(M::control | M::command));
    EXPECT_EQ(p.screenshotShortcut(), Shortcut::hold(M::option | M::command));
    EXPECT_DOUBLE_EQ(p.holdDelay(), 0.3);
    EXPECT_DOUBLE_EQ(p.fontSize(), 14.0);
    EXPECT_TRUE(p.historyEnabled());
    const StringList macIds{"com.1password.1password", "com.agilebits.onepassword7",
                            "com.bitwarden.desktop", "com.apple.Passwords",
                            "com.apple.keychainaccess"};
    ASSERT_GE(p.excludedBundleIDs().size(), macIds.size());
    EXPECT_EQ(StringList(p.excludedBundleIDs().begin(), p.excludedBundleIDs().begin() + 5), macIds);
    EXPECT_EQ(p.excludedBundleIDs(), Preferences::defaultExcludedBundleIDs());
#ifdef __linux__
    EXPECT_EQ(StringList(p.excludedBundleIDs().begin() + 5, p.excludedBundleIDs().end()),
              (StringList{"org.keepassxc.KeePassXC", "bitwarden", "1password",
                          "org.gnome.seahorse.Application"}));
#endif
    EXPECT_TRUE(p.usesHold());
    // Registered defaults and fallbacks live in memory only.
    EXPECT_EQ(memory->saveCount(), 0);
}

TEST_F(PreferencesTest, HoldDelayIsRoundedToATenthAndClamped) {
    const std::pair<DefaultsValue, double> cases[] = {
        {0.04, 0.2},
        {0.15, 0.2},
        {0.25, 0.3},
        {1.46, 1.5},
        {2.0, 1.5},
        {0.3, 0.3},
        {0.55, 0.6},
        {0.2, 0.2},
        {1.5, 1.5},
        {1.54, 1.5},
        {-3.0, 0.2},
        {0.0, 0.2},
        {0.649, 0.6},
        {std::int64_t{1}, 1.0},
        {std::string("0.75"), 0.8},
        {std::string("nan"), 0.3},
        {std::string("inf"), 0.3},
        {true, 1.0},
    };
    for (const auto& [stored, expected] : cases) {
        Preferences& p = launch({{"holdDelay", stored}});
        EXPECT_DOUBLE_EQ(p.holdDelay(), expected)
            << std::visit([](auto& v) { return ::testing::PrintToString(v); }, stored);
        EXPECT_EQ(memory->saveCount(), 0) << "the adjusted value is not written back";
    }
}

TEST_F(PreferencesTest, StoredValuesOfTheWrongKindFallBack) {
    Preferences& p = launch({
        {"onboarded", std::string("yes")},
        {"enabled", std::int64_t{0}},
        {"targets", std::string("fr")},
        {"provider", std::string("OpenAI")},
        {"models", StringList{"gpt"}},
        {"thinking", true},
        {"fontSize", std::string("nan")},
        {"excluded", std::int64_t{3}},
    });
    EXPECT_TRUE(p.hasCompletedOnboarding());
    EXPECT_FALSE(p.isEnabled());
    EXPECT_TRUE(p.targetCodes().empty());
    EXPECT_EQ(p.provider(), Provider::openRouter);
    EXPECT_EQ(p.modelOverride(Provider::openAI), std::nullopt);
    EXPECT_TRUE(p.thinkingEnabled());
    EXPECT_DOUBLE_EQ(p.fontSize(), 14.0);
    EXPECT_EQ(p.excludedBundleIDs(), Preferences::defaultExcludedBundleIDs());
}

TEST_F(PreferencesTest, ProviderIsReadByExactRawValue) {
    const std::pair<std::optional<DefaultsValue>, Provider> cases[] = {
        {std::string("openai"), Provider::openAI},
        {std::string("deepseek"), Provider::deepSeek},
        {std::string("openrouter"), Provider::openRouter},
        {std::string("DeepSeek"), Provider::openRouter},
        {std::string(""), Provider::openRouter},
        {std::int64_t{1}, Provider::openRouter},
        {std::nullopt, Provider::openRouter},
    };
    for (const auto& [stored, expected] : cases) {
        DefaultsDomain domain;
        if (stored) domain.emplace("provider", *stored);
        EXPECT_EQ(launch(domain).provider(), expected);
    }
}

TEST_F(PreferencesTest, FallbackShortcutsFollowTheLegacyTriggerKey) {
    const Shortcut controlCommand = Shortcut::hold(M::control | M::command);
    const Shortcut optionCommand = Shortcut::hold(M::option | M::command);
    struct Case {
        std::optional<DefaultsValue> triggerKey;
        Shortcut translate;
        Shortcut screenshot;
    };
    const Case cases[] = {
        {std::nullopt, controlCommand, optionCommand},
        {std::string("either"), Shortcut::hold(M::option), Shortcut::hold(M::option | M::shift)},
        {std::string("left"), Shortcut::hold(M::option, Side::left),
         Shortcut::hold(M::option | M::shift, Side::left)},
        {std::string("right"), Shortcut::hold(M::option, Side::right),
         Shortcut::hold(M::option | M::shift, Side::right)},
        {std::string("Left"), controlCommand, optionCommand},
        {std::string("option"), controlCommand, optionCommand},
        {std::string(""), controlCommand, optionCommand},
        {std::int64_t{1}, controlCommand, optionCommand},
    };
    for (const auto& c : cases) {
        DefaultsDomain domain;
        if (c.triggerKey) domain.emplace("triggerKey", *c.triggerKey);
        Preferences& p = launch(domain);
        EXPECT_EQ(p.translateShortcut(), c.translate) << p.translateShortcut()->title();
        EXPECT_EQ(p.screenshotShortcut(), c.screenshot) << p.screenshotShortcut()->title();
        EXPECT_EQ(memory->saved(), domain) << "the legacy key is never written or removed";
    }
}

TEST_F(PreferencesTest, StoredShortcutsDecodeOrFallBack) {
    const Shortcut fallback = Shortcut::hold(M::option, Side::left);  // triggerKey "left"
    const std::pair<std::optional<DefaultsValue>, std::optional<Shortcut>> cases[] = {
        {std::nullopt, fallback},
        {bytes("null"), std::nullopt},
        {bytes(R"({"modifiers":18,"side":"either"})"), Shortcut::hold(M::control | M::command)},
        {bytes(R"({"modifiers":18,"side":"either","keyCode":17})"),
         Shortcut::press(M::control | M::command, 17)},
        {bytes(R"({"modifiers":18})"), fallback},
        {bytes(R"({"modifiers":18,"side":"middle"})"), fallback},
        {bytes("{not json"), fallback},
        {bytes(""), fallback},
        {std::string(R"({"modifiers":18,"side":"either"})"), fallback},  // text, not data
    };
    for (const auto& [stored, expected] : cases) {
        DefaultsDomain domain{{"triggerKey", std::string("left")}};
        if (stored) domain.emplace("translateShortcut", *stored);
        EXPECT_EQ(launch(domain).translateShortcut(), expected);
    }
}

TEST_F(PreferencesTest, AClearedShortcutStaysClearedUntilItsKeyIsRemoved) {
    launch().translateShortcut = std::nullopt;
    EXPECT_EQ(memory->saved().at("translateShortcut"), DefaultsValue(bytes("null")));
    Preferences& again = relaunch();
    EXPECT_EQ(again.translateShortcut(), std::nullopt);
    EXPECT_TRUE(again.usesHold());  // the screenshot hold is still set

    again.defaults().remove("translateShortcut");
    EXPECT_EQ(relaunch().translateShortcut(), Shortcut::hold(M::control | M::command));
}

TEST_F(PreferencesTest, EveryPropertyIsWrittenInItsStoredForm) {
    Preferences& p = launch();
    p.hasCompletedOnboarding = true;
    p.isEnabled = false;
    p.targetCodes = StringList{"fr", "zh-Hant"};
    p.provider = Provider::deepSeek;
    p.thinkingEnabled = true;
    p.translateShortcut = Shortcut::press(M::control | M::option, 17);
    p.screenshotShortcut = Shortcut::hold(M::option, Side::right);
    p.holdDelay = 0.7;
    p.fontSize = 18.0;
    p.historyEnabled = false;
    p.excludedBundleIDs = StringList{"org.keepassxc.KeePassXC"};
    const DefaultsDomain expected{
        {"onboarded", true},
        {"enabled", false},
        {"targets", StringList{"fr", "zh-Hant"}},
        {"provider", std::string("deepseek")},
        {"thinking", true},
        {"translateShortcut", bytes(R"({"modifiers":6,"keyCode":17,"side":"either"})")},
        {"screenshotShortcut", bytes(R"({"modifiers":4,"side":"right"})")},
        {"holdDelay", 0.7},
        {"fontSize", 18.0},
        {"historyEnabled", false},
        {"excluded", StringList{"org.keepassxc.KeePassXC"}},
    };
    EXPECT_EQ(memory->saved(), expected);

    Preferences& again = relaunch();
    EXPECT_TRUE(again.hasCompletedOnboarding());
    EXPECT_FALSE(again.isEnabled());
    EXPECT_EQ(again.targetCodes(), (StringList{"fr", "zh-Hant"}));
    EXPECT_EQ(again.provider(), Provider::deepSeek);
    EXPECT_EQ(again.translateShortcut(), Shortcut::press(M::control | M::option, 17));
    EXPECT_EQ(again.screenshotShortcut(), Shortcut::hold(M::option, Side::right));
    EXPECT_DOUBLE_EQ(again.holdDelay(), 0.7);
    EXPECT_TRUE(again.usesHold());
}

TEST_F(PreferencesTest, AWriteAlwaysSavesButNotifiesOnlyOnChange) {
    Preferences& p = launch();
    int redraws = 0;
    ScopedConnection c = p.isEnabled.observe([&](const bool&) { ++redraws; });
    ScopedConnection s =
        p.translateShortcut.observe([&](const std::optional<Shortcut>&) { ++redraws; });

    p.isEnabled = true;  // the registered default, unchanged
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(memory->saveCount(), 1);
    EXPECT_EQ(memory->saved().at("enabled"), DefaultsValue(true));

    p.isEnabled = false;
    EXPECT_EQ(redraws, 1);
    p.translateShortcut = p.translateShortcut();  // the fallback, now stored
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(memory->saveCount(), 3);
    EXPECT_TRUE(memory->saved().contains("translateShortcut"));
}

TEST_F(PreferencesTest, ModelOverridesAreAllOrNothingAndAlwaysNotify) {
    Preferences& p = launch({{"models", StringMap{{"openai", "gpt-5-mini"}, {"deepseek", ""}}}});
    EXPECT_EQ(p.modelOverride(Provider::openAI), "gpt-5-mini");
    EXPECT_EQ(p.modelOverride(Provider::deepSeek), "");
    EXPECT_EQ(Provider(Provider::deepSeek).model(p.modelOverride(Provider::deepSeek)),
              Provider(Provider::deepSeek).defaultModel());
    EXPECT_EQ(p.modelOverride(Provider::openRouter), std::nullopt);

    int told = 0;
    ScopedConnection c = p.observeModels([&] { ++told; });
    p.setModelOverride("gpt-5-mini", Provider::openAI);
    p.setModelOverride("x-ai/grok", Provider::openRouter);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(memory->saved().at("models"),
              DefaultsValue(StringMap{
                  {"openai", "gpt-5-mini"}, {"deepseek", ""}, {"openrouter", "x-ai/grok"}}));
}

TEST_F(PreferencesTest, TargetsSkipCodesOutsideTheCatalogue) {
    Preferences& p = launch({{"targets", StringList{"fr", "xx", "de"}}});
    ASSERT_EQ(p.targets().size(), 2u);
    EXPECT_EQ(p.targets()[0].code, "fr");
    EXPECT_EQ(p.targets()[1].code, "de");
    EXPECT_EQ(p.targetCodes(), (StringList{"fr", "xx", "de"}));
}

TEST_F(PreferencesTest, UsesHoldLooksAtTranslateThenScreenshot) {
    const std::optional<Shortcut> hold = Shortcut::hold(M::control);
    const std::optional<Shortcut> press = Shortcut::press(M::control | M::option, 17);
    const std::optional<Shortcut> none;
    const std::tuple<std::optional<Shortcut>, std::optional<Shortcut>, bool> cases[] = {
        {hold, press, true},   {press, hold, true},  {none, hold, true},
        {press, press, false}, {press, none, false}, {none, none, false},
    };
    Preferences& p = launch();
    for (const auto& [translate, screenshot, expected] : cases) {
        p.translateShortcut = translate;
        p.screenshotShortcut = screenshot;
        EXPECT_EQ(p.usesHold(), expected);
    }
}

TEST_F(PreferencesTest, LaunchAtLoginGoesThroughTheLoginItemServiceAndLogsFailures) {
    auto log = std::make_shared<CapturedLog>();
    logging::addSink(log);
    Preferences& p = launch();
    EXPECT_FALSE(p.launchAtLogin());
    p.setLaunchAtLogin(true);
    EXPECT_TRUE(p.launchAtLogin());
    loginItems->setFailure("Operation not permitted");
    p.setLaunchAtLogin(false);
    EXPECT_TRUE(p.launchAtLogin());
    EXPECT_EQ(memory->saveCount(), 0) << "nothing is stored";
    logging::removeSink(log);
    EXPECT_EQ(log->lines, std::vector<std::string>{
                              "Tralune: launch at login change failed: Operation not permitted"});

    Preferences& without = Preferences::install(
        std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()));
    EXPECT_FALSE(without.launchAtLogin());
    without.setLaunchAtLogin(true);
    EXPECT_FALSE(without.launchAtLogin());
}

TEST_F(PreferencesTest, KeysOwnedElsewhereShareTheDomain) {
    Preferences& p = launch();
    EXPECT_EQ(p.onboardingStep(), 0);
    EXPECT_FALSE(p.screenRecordingSetupPending());
    EXPECT_EQ(p.lastLaunchedVersion(), std::nullopt);
    p.setOnboardingStep(3);
    p.setScreenRecordingSetupPending(true);
    p.setLastLaunchedVersion("0.1.0");
    p.setUnseenRelease("0.2.0");
    Preferences& again = relaunch();
    EXPECT_EQ(again.onboardingStep(), 3);
    EXPECT_TRUE(again.screenRecordingSetupPending());
    EXPECT_EQ(again.lastLaunchedVersion(), "0.1.0");
    EXPECT_EQ(again.unseenRelease(), "0.2.0");
    again.setUnseenRelease(std::nullopt);
    EXPECT_FALSE(memory->saved().contains("unseenRelease"));
}

TEST_F(PreferencesTest, SharedIsTheInstalledInstance) {
    Preferences& p = launch({{"fontSize", 20.0}});
    EXPECT_EQ(&Preferences::shared(), &p);
    EXPECT_DOUBLE_EQ(Preferences::shared().fontSize(), 20.0);
}

}  // namespace
}  // namespace tralune

namespace tralune {
namespace {

TEST(PreferencesInputSettings, ReadsTheSharedPreferencesAtEveryQuestion) {
    PreferencesInputSettings settings;
    Preferences& p =
        Preferences::install(std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>(
            DefaultsDomain{{"holdDelay", 0.46}, {"triggerKey", std::string("right")}})));
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_DOUBLE_EQ(settings.holdDelay(), 0.5);
    EXPECT_EQ(settings.translateShortcut(),
              Shortcut::hold(Shortcut::Modifiers::option, Shortcut::Side::right));
    p.isEnabled = false;
    p.screenshotShortcut = std::nullopt;
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_EQ(settings.screenshotShortcut(), std::nullopt);
}

}  // namespace
}  // namespace tralune
