#include <gtest/gtest.h>

#include "InputFixture.h"

namespace tralune::testing {
namespace {

using Side = Shortcut::Side;
namespace cm = classicmodifiers;

const std::string kNeedsModifier = "A combination needs ⌘, ⌥ or ⌃ (except F1 to F20)";
const std::string kCommandAlone = "⌘ alone would override apps’ own shortcuts. Add ⌥ or ⌃.";
const std::string kReserved = "macOS reserves this shortcut. Try another.";
const std::string kShiftAlone = "Holding ⇧ alone would trigger while typing capitals. Try another.";
const std::string kUnnamed = "This conflicts with a system shortcut. Try another.";

std::string usedFor(const std::string& name) {
    return "macOS uses this for “" + name +
           "”. Turn it off in System Settings › Keyboard › Keyboard Shortcuts, or try another.";
}
std::string fnSetTo(const std::string& use) {
    return "fn is set to “" + use +
           "”. In System Settings › Keyboard, set “Press fn key to” to “Do Nothing”, or try "
           "another.";
}

class ShortcutProblem : public InputFixture {
protected:
    void setFnUsage(nlohmann::json value) {
        systemDefaults->set("com.apple.HIToolbox", "AppleFnUsageType", std::move(value));
    }
};

TEST_F(ShortcutProblem, RulesAgainstAMacsFactoryShortcuts) {
    setFnUsage(0);
    const std::pair<Shortcut, std::optional<std::string>> cases[] = {
        {Shortcut::hold(kControl | kCommand), std::nullopt},
        {Shortcut::hold(kShift), kShiftAlone},
        {Shortcut::hold(kShift, Side::left), kShiftAlone},
        {Shortcut::hold(kShift | kControl), std::nullopt},
        {Shortcut::hold(kFn), std::nullopt},
        {Shortcut::press(M(), keys::f5), std::nullopt},
        {Shortcut::press(M(), keys::f11), usedFor("Show Desktop")},
        {Shortcut::press(kShift, keys::f5), std::nullopt},
        {Shortcut::press(kShift, keys::t), kNeedsModifier},
        {Shortcut::press(M(), keys::t), kNeedsModifier},
        {Shortcut::press(kFn | kShift, keys::space), kNeedsModifier},
        {Shortcut::press(kCommand, keys::t), kCommandAlone},
        {Shortcut::press(kShift | kCommand, keys::t), kCommandAlone},
        {Shortcut::press(kCommand, keys::space), kCommandAlone},
        {Shortcut::press(kCommand, keys::f3),
         std::nullopt},  // function keys skip the modifier rules
        {Shortcut::press(kOption | kCommand, keys::t), std::nullopt},
        {Shortcut::press(kOption | kCommand, keys::escape), kReserved},
        {Shortcut::press(kControl | kCommand, keys::q), kReserved},
        {Shortcut::press(kControl | kCommand, keys::f), kReserved},
        {Shortcut::press(kControl | kCommand | kShift, keys::q), std::nullopt},
        {Shortcut::press(kControl, keys::space), usedFor("Select the previous input source")},
        {Shortcut::press(kControl | kOption, keys::space),
         usedFor("Select next source in Input menu")},
        {Shortcut::press(kControl | kShift | kCommand, keys::four),
         usedFor("Copy picture of selected area to the clipboard")},
        {Shortcut::press(kOption | kCommand, keys::eight), usedFor("Turn zoom on or off")},
        {Shortcut::press(kControl, keys::upArrow), usedFor("Mission Control")},
        {Shortcut::press(kControl, keys::f2), usedFor("Move focus to the menu bar")},
    };
    for (const auto& [shortcut, expected] : cases)
        EXPECT_EQ(shortcut.problem(), expected) << shortcut.title();
}

TEST_F(ShortcutProblem, ReservedCombinationsNeverConsultTheSystem) {
    hotKeys->setEntries({{keys::q, cm::control | cm::command, true}});
    EXPECT_EQ(Shortcut::press(kControl | kCommand, keys::q).problem(), kReserved);
    hotKeys->setFailing(true);
    EXPECT_EQ(Shortcut::press(kOption | kCommand, keys::escape).problem(), kReserved);
}

TEST_F(ShortcutProblem, FnAloneDependsOnWhatTheFnKeyDoes) {
    const std::pair<std::optional<nlohmann::json>, std::optional<std::string>> cases[] = {
        {0, std::nullopt},
        {1, fnSetTo("Change Input Source")},
        {2, fnSetTo("Show Emoji & Symbols")},
        {3, fnSetTo("Start Dictation (Press fn Twice)")},
        {7, fnSetTo("a system feature")},
        {"0", fnSetTo("a system feature")},
        {false, fnSetTo("a system feature")},
        {std::nullopt, fnSetTo("a system feature")},
    };
    for (const auto& [stored, expected] : cases) {
        if (stored)
            setFnUsage(*stored);
        else
            systemDefaults->remove("com.apple.HIToolbox", "AppleFnUsageType");
        EXPECT_EQ(Shortcut::hold(kFn).problem(), expected) << (stored ? stored->dump() : "missing");
        // fn with anything else is never asked about.
        EXPECT_EQ(Shortcut::hold(kFn | kControl).problem(), std::nullopt);
    }
    SystemShortcuts::install(hotKeys, nullptr);
    EXPECT_EQ(SystemShortcuts::fnKeyUsage(), "a system feature");
}

TEST_F(ShortcutProblem, ATurnedOffSystemShortcutNoLongerConflicts) {
    const auto controlSpace = Shortcut::press(kControl, keys::space);
    ASSERT_TRUE(controlSpace.problem());
    for (auto& entry : hotKeys->entries()) {
        if (entry.keyCode == keys::space && entry.modifiers == cm::control) entry.enabled = false;
    }
    EXPECT_EQ(controlSpace.problem(), std::nullopt);
}

TEST_F(ShortcutProblem, AMovedFeatureIsNamedAtItsNewCombination) {
    // Mission Control moved from ⌃↑ to ⌃⌥↑: the list and the preferences both follow.
    for (auto& entry : hotKeys->entries()) {
        if (entry.keyCode == keys::upArrow) entry.modifiers = cm::control | cm::option | cm::fn;
    }
    const auto controlOptionFn = static_cast<std::int64_t>(
        eventflags::control | eventflags::option | eventflags::secondaryFn);
    systemDefaults->set(
        "com.apple.symbolichotkeys", "AppleSymbolicHotKeys",
        {{"32",
          {{"enabled", true},
           {"value", {{"parameters", {65535, 126, controlOptionFn}}, {"type", "standard"}}}}}});
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::upArrow).problem(),
              usedFor("Mission Control"));
    EXPECT_EQ(Shortcut::press(kControl, keys::upArrow).problem(), std::nullopt);
}

TEST_F(ShortcutProblem, MalformedPreferencesFallBackToTheFactoryCombination) {
    const nlohmann::json malformed[] = {
        {{"32", {{"value", {{"parameters", {65535, 126}}}}}}},
        {{"32", {{"value", {{"parameters", {65535, "126", 0}}}}}}},
        {{"32", {{"value", "nothing"}}}},
        {{"32", 12}},
        "not a dictionary",
    };
    for (const auto& stored : malformed) {
        systemDefaults->set("com.apple.symbolichotkeys", "AppleSymbolicHotKeys", stored);
        EXPECT_EQ(Shortcut::press(kControl, keys::upArrow).problem(), usedFor("Mission Control"))
            << stored.dump();
    }
}

TEST_F(ShortcutProblem, UnknownAndMistypedSystemEntries) {
    hotKeys->setEntries({
        {keys::k, cm::control | cm::option, true},
        {keys::j, cm::control | cm::option | cm::fn, true},  // Fn on a letter never matches
        {keys::leftArrow, cm::control | cm::option | cm::fn, true},
        {keys::l, cm::control | cm::option, std::nullopt},
        {keys::m, std::nullopt, true},
        {std::nullopt, cm::control | cm::option, true},
        {keys::n, cm::control | cm::option | cm::shift, true},
    });
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::k).problem(), kUnnamed);
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::j).problem(), std::nullopt);
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::leftArrow).problem(), kUnnamed);
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::l).problem(), std::nullopt);
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::m).problem(), std::nullopt);
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::n).problem(), std::nullopt);
    // fn in the candidate adds nothing to the comparison.
    EXPECT_EQ(SystemShortcuts::conflict(keys::k, kControl | kOption | kFn),
              SystemShortcuts::Conflict{});

    hotKeys->setFailing(true);
    EXPECT_EQ(Shortcut::press(kControl | kOption, keys::k).problem(), std::nullopt);
    SystemShortcuts::install(nullptr, nullptr);
    EXPECT_EQ(SystemShortcuts::conflict(keys::space, kControl), std::nullopt);
}

}  // namespace
}  // namespace tralune::testing
