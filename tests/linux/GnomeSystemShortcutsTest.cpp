#include "platform/linux/GnomeSystemShortcuts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "core/input/Shortcut.h"
#include "core/input/SystemShortcuts.h"
#include "platform/linux/ProcessOutput.h"
#include "platform/sim/UsKeyboardLayout.h"

namespace tralune::linux_desktop {
namespace {

namespace cm = classicmodifiers;
using M = Shortcut::Modifiers;

TEST(GnomeAccelerators, ParsesGtkAccelerators) {
    const std::pair<const char*, std::optional<Accelerator>> cases[] = {
        {"<Super>space", Accelerator{keys::space, cm::command}},
        {"<Primary><Alt>t", Accelerator{keys::t, cm::control | cm::option}},
        {"<Control><Alt>Delete", Accelerator{keys::forwardDelete, cm::control | cm::option}},
        {"<Shift><Super>Page_Up", Accelerator{keys::pageUp, cm::shift | cm::command}},
        {"<ctrl><SHIFT>A", Accelerator{keys::a, cm::control | cm::shift}},
        {"<Alt>F4", Accelerator{keys::f4, cm::option}},
        {"Print", Accelerator{keys::f13, 0}},
        {"<Super><Release>l", Accelerator{keys::l, cm::command}},
        {"", std::nullopt},
        {"disabled", std::nullopt},
        {"<Hyper>a", std::nullopt},
        {"<Super>", std::nullopt},
        {"<Super", std::nullopt},
        {"<Super>Above_Tab", std::nullopt},
        {"XF86Calculator", std::nullopt},
        {"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseAccelerator(text), expected) << text;
}

TEST(GnomeAccelerators, ParsesPrintedStringValues) {
    using V = std::vector<std::string>;
    const std::pair<const char*, std::optional<V>> cases[] = {
        {"['<Alt>space']", V{"<Alt>space"}},
        {"['<Super>Page_Up', '<Control><Alt>Left']", V{"<Super>Page_Up", "<Control><Alt>Left"}},
        {"@as []", V{}},
        {"[]", V{}},
        {"'<Super>l'", V{"<Super>l"}},
        {"\"it's\"", V{"it's"}},
        {"'a\\'b'", V{"a'b"}},
        {"true", std::nullopt},
        {"uint32 10", std::nullopt},
        {"[1, 2]", std::nullopt},
        {"['unterminated]", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseStringValues(text), expected) << text;
}

// Serves fixed `gsettings` answers; any other command fails, as for a missing schema.
class FakeGsettings {
public:
    std::map<std::vector<std::string>, std::string> answers;
    int calls = 0;
    GnomeSystemShortcuts::Runner runner() {
        return [this](const std::vector<std::string>& argv) -> std::optional<std::string> {
            ++calls;
            auto it = answers.find(argv);
            if (it == answers.end()) return std::nullopt;
            return it->second;
        };
    }
};

const char* kMedia = "org.gnome.settings-daemon.plugins.media-keys";

FakeGsettings gnomeDesktop() {
    FakeGsettings fake;
    fake.answers[{"gsettings", "list-recursively", "org.gnome.desktop.wm.keybindings"}] =
        "org.gnome.desktop.wm.keybindings activate-window-menu ['<Alt>space']\n"
        "org.gnome.desktop.wm.keybindings switch-input-source ['<Super>space', 'XF86Keyboard']\n"
        "org.gnome.desktop.wm.keybindings switch-input-source-backward ['<Shift><Super>space']\n"
        "org.gnome.desktop.wm.keybindings switch-to-workspace-left ['<Control><Alt>Left', "
        "'<Super>Page_Up']\n"
        "org.gnome.desktop.wm.keybindings show-desktop @as []\n"
        "org.gnome.desktop.wm.keybindings minimize ['<Super>h']\n";
    fake.answers[{"gsettings", "list-recursively", kMedia}] =
        std::string(kMedia) + " terminal ['<Primary><Alt>t']\n" + kMedia +
        " magnifier ['<Alt><Super>8']\n" + kMedia + " volume-step 6\n" + kMedia +
        " custom-keybindings "
        "['/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/', "
        "'/bad path/']\n";
    fake.answers[{"gsettings", "get", kMedia, "custom-keybindings"}] =
        "['/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/', '/bad "
        "path/']\n";
    fake.answers[{"gsettings", "get",
                  std::string(kMedia) + ".custom-keybinding:/org/gnome/settings-daemon/plugins/"
                                        "media-keys/custom-keybindings/custom0/",
                  "binding"}] = "'<Control><Alt>k'\n";
    return fake;
}

TEST(GnomeSystemShortcuts, TranslatesEveryBindingIncludingCustomOnes) {
    auto fake = gnomeDesktop();
    GnomeSystemShortcuts gnome(fake.runner());
    const auto list = gnome.copySymbolicHotKeys();
    ASSERT_TRUE(list);
    std::vector<std::pair<std::int64_t, std::int64_t>> combos;
    for (const auto& entry : *list) {
        EXPECT_EQ(entry.enabled, true);
        combos.emplace_back(*entry.keyCode, *entry.modifiers);
    }
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected{
        {keys::space, cm::option},
        {keys::space, cm::command},
        {keys::space, cm::shift | cm::command},
        {keys::leftArrow, cm::control | cm::option},
        {keys::pageUp, cm::command},
        {keys::h, cm::command},
        {keys::t, cm::control | cm::option},
        {keys::eight, cm::option | cm::command},
        {keys::k, cm::control | cm::option},
    };
    EXPECT_EQ(combos, expected);
}

class GnomeProblems : public ::testing::Test {
protected:
    void install(FakeGsettings& fake) {
        auto gnome = std::make_shared<GnomeSystemShortcuts>(fake.runner());
        SystemShortcuts::install(gnome, gnome);
    }
    void SetUp() override {
        Shortcut::setKeyboardLayout(std::make_shared<sim::UsKeyboardLayout>());
    }
    void TearDown() override {
        SystemShortcuts::install(nullptr, nullptr);
        Shortcut::setKeyboardLayout(nullptr);
    }
};

TEST_F(GnomeProblems, DesktopBindingsAreRefusedAndNamedWhereAFeatureMatches) {
    auto fake = gnomeDesktop();
    install(fake);
    const std::string unnamed = "This conflicts with a system shortcut. Try another.";
    auto named = [](const char* name) {
        return "macOS uses this for “" + std::string(name) +
               "”. Turn it off in System Settings › Keyboard › Keyboard Shortcuts, or try another.";
    };
    EXPECT_EQ(Shortcut::press(M::control | M::option, keys::t).problem(), unnamed);
    EXPECT_EQ(Shortcut::press(M::control | M::option, keys::k).problem(), unnamed);
    EXPECT_EQ(Shortcut::press(M::option | M::command, keys::eight).problem(),
              named("Turn zoom on or off"));
    EXPECT_EQ(Shortcut::press(M::control | M::option, keys::leftArrow).problem(),
              named("Move left a space"));
    EXPECT_EQ(Shortcut::press(M::option | M::shift, keys::space).problem(), std::nullopt);
    EXPECT_EQ(Shortcut::press(M::control | M::option, keys::y).problem(), std::nullopt);
    // ⌃Space is a Mac's input-source shortcut but not this desktop's.
    EXPECT_EQ(Shortcut::press(M::control, keys::space).problem(), std::nullopt);
    // The desktop does not know the fn key.
    EXPECT_EQ(SystemShortcuts::fnKeyUsage(), "a system feature");
}

TEST_F(GnomeProblems, NoGsettingsMeansNoConflicts) {
    FakeGsettings nothing;
    install(nothing);
    EXPECT_EQ(SystemShortcuts::conflict(keys::t, M::control | M::option), std::nullopt);
    EXPECT_EQ(Shortcut::press(M::control | M::option, keys::t).problem(), std::nullopt);
    EXPECT_GT(nothing.calls, 0);

    auto missing = std::make_shared<GnomeSystemShortcuts>(
        [](const std::vector<std::string>&) { return processOutput({"tralune-no-such-program"}); });
    EXPECT_EQ(missing->copySymbolicHotKeys(), std::nullopt);
}

// The real command over GNOME's schemas, with settings held in memory (see the test's environment).
TEST_F(GnomeProblems, RealGsettingsWindowManagerBindings) {
    if (!processOutput({"gsettings", "list-keys", "org.gnome.desktop.wm.keybindings"})) {
        GTEST_SKIP() << "gsettings or GNOME's desktop schemas are not installed";
    }
    ASSERT_STREQ(std::getenv("GSETTINGS_BACKEND"), "memory");
    auto gnome = std::make_shared<GnomeSystemShortcuts>();
    SystemShortcuts::install(gnome, gnome);
    // GNOME's defaults: <Alt>F4 closes a window, <Alt>space opens the window menu.
    EXPECT_EQ(SystemShortcuts::conflict(keys::f4, M::option), SystemShortcuts::Conflict{});
    EXPECT_TRUE(SystemShortcuts::conflict(keys::space, M::option));
    EXPECT_EQ(SystemShortcuts::conflict(keys::y, M::control | M::option | M::shift | M::command),
              std::nullopt);
}

TEST(ProcessOutput, ReturnsOutputOnlyForASuccessfulRunWithinTheDeadline) {
    EXPECT_EQ(processOutput({"printf", "a b"}), "a b");
    EXPECT_EQ(processOutput({"false"}), std::nullopt);
    EXPECT_EQ(processOutput({}), std::nullopt);
    // Output closed early but still running: killed at the deadline.
    EXPECT_EQ(processOutput({"sh", "-c", "exec >&-; sleep 5"}, std::chrono::milliseconds(100)),
              std::nullopt);
    EXPECT_EQ(processOutput({"sleep", "5"}, std::chrono::milliseconds(100)), std::nullopt);
}

}  // namespace
}  // namespace tralune::linux_desktop
