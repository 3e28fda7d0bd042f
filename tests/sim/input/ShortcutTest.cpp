#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "InputFixture.h"
#include "core/platform/KeyboardLayout.h"

namespace tralune::testing {
namespace {

using Side = Shortcut::Side;
namespace ef = eventflags;

class ShortcutTexts : public InputFixture {};

struct TextCase {
    Shortcut shortcut;
    const char* glyphs;
    const char* title;
    const char* phrase;
    const char* pointing;
    const char* spoken;
};

TEST_F(ShortcutTexts, EveryTextOfHoldsAndPresses) {
    const TextCase cases[] = {
        {Shortcut::hold(kControl | kCommand), "⌃⌘", "Hold ⌃⌘", "Hold ⌃⌘",
         "Hold ⌃⌘ and point at any paragraph", "Hold Control Command"},
        {Shortcut::press(kControl | kOption, keys::t), "⌃⌥T", "⌃⌥T", "Press ⌃⌥T",
         "Point at any paragraph and press ⌃⌥T", "Control Option T"},
        {Shortcut::hold(kOption, Side::left), "⌥", "Hold Left ⌥", "Hold Left ⌥",
         "Hold Left ⌥ and point at any paragraph", "Hold Left Option"},
        {Shortcut::hold(kCommand | kShift | kControl, Side::right), "⌃⇧⌘", "Hold Right ⌃⇧⌘",
         "Hold Right ⌃⇧⌘", "Hold Right ⌃⇧⌘ and point at any paragraph",
         "Hold Right Control Shift Command"},
        // fn keeps its trailing space.
        {Shortcut::hold(kFn | kCommand), "fn ⌘", "Hold fn ⌘", "Hold fn ⌘",
         "Hold fn ⌘ and point at any paragraph", "Hold fn Command"},
        {Shortcut::hold(kFn | kControl), "fn ⌃", "Hold fn ⌃", "Hold fn ⌃",
         "Hold fn ⌃ and point at any paragraph", "Hold fn Control"},
        {Shortcut::press(kCommand, keys::space), "⌘Space", "⌘Space", "Press ⌘Space",
         "Point at any paragraph and press ⌘Space", "Command Space"},
        {Shortcut::press(kControl | kOption, keys::rightArrow), "⌃⌥→", "⌃⌥→", "Press ⌃⌥→",
         "Point at any paragraph and press ⌃⌥→", "Control Option Right Arrow"},
        {Shortcut::press(kControl | kOption, keys::returnKey), "⌃⌥⏎", "⌃⌥⏎", "Press ⌃⌥⏎",
         "Point at any paragraph and press ⌃⌥⏎", "Control Option Return"},
        {Shortcut::press(M(), keys::f5), "F5", "F5", "Press F5",
         "Point at any paragraph and press F5", "F5"},
        {Shortcut::press(kOption | kCommand, 200), "⌥⌘#200", "⌥⌘#200", "Press ⌥⌘#200",
         "Point at any paragraph and press ⌥⌘#200", "Option Command #200"},
        // A press ignores its side.
        {Shortcut{kControl | kOption, keys::t, Side::left}, "⌃⌥T", "⌃⌥T", "Press ⌃⌥T",
         "Point at any paragraph and press ⌃⌥T", "Control Option T"},
        // Unknown stored bits are kept but never shown.
        {Shortcut::hold(M(18 | 64)), "⌃⌘", "Hold ⌃⌘", "Hold ⌃⌘",
         "Hold ⌃⌘ and point at any paragraph", "Hold Control Command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyphs);
        EXPECT_EQ(c.shortcut.glyphs(), c.glyphs);
        EXPECT_EQ(c.shortcut.title(), c.title);
        EXPECT_EQ(c.shortcut.phrase(), c.phrase);
        EXPECT_EQ(c.shortcut.pointing(), c.pointing);
        EXPECT_EQ(c.shortcut.spoken(), c.spoken);
    }
}

TEST_F(ShortcutTexts, KeyGlyphPrefersNamesThenFunctionKeysThenTheLayout) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {keys::space, "Space"},
        {keys::f1, "F1"},
        {keys::f20, "F20"},
        {keys::t, "T"},
        {keys::a, "A"},
        {keys::slash, "/"},
        {keys::isoSection, "§"},
        {keys::keypad7, "7"},
        {keys::escape, "esc"},
        {keys::keypadEnter, "⌤"},
        {keys::forwardDelete, "⌦"},
        {keys::pageDown, "⇟"},
        {200, "#200"},
        {keys::function, "#63"},
        {-1, "#-1"},
    };
    for (const auto& [code, glyph] : cases) EXPECT_EQ(Shortcut::keyGlyph(code), glyph) << code;
}

class FixedLayout final : public KeyboardLayout {
public:
    std::optional<std::string> characters(keys::KeyCode code) const override {
        switch (code) {
            case 0:
                return "ß";
            case 1:
                return "é";
            case 2:
                return " \u00a0\u3000";  // only white space
            case 3:
                return "\r\n";
            case 4:
                return "";
            default:
                return std::nullopt;
        }
    }
};

TEST_F(ShortcutTexts, LayoutCharactersAreUpperCasedAndWhiteSpaceCountsAsNothing) {
    Shortcut::setKeyboardLayout(std::make_shared<FixedLayout>());
    EXPECT_EQ(Shortcut::keyGlyph(0), "SS");
    EXPECT_EQ(Shortcut::keyGlyph(1), "É");
    EXPECT_EQ(Shortcut::keyGlyph(2), "#2");
    EXPECT_EQ(Shortcut::keyGlyph(3), "#3");
    EXPECT_EQ(Shortcut::keyGlyph(4), "#4");
    Shortcut::setKeyboardLayout(nullptr);
    EXPECT_EQ(Shortcut::keyGlyph(keys::t), "#17");
    EXPECT_EQ(Shortcut::keyGlyph(keys::space), "Space");
}

TEST_F(ShortcutTexts, KeycapsListModifiersThenTheKey) {
    using Caps = std::vector<Shortcut::Keycap>;
    EXPECT_EQ(Shortcut::hold(kFn | kControl).keycaps(),
              (Caps{{"fn", std::nullopt}, {"⌃", "control"}}));
    EXPECT_EQ(Shortcut::press(kCommand | kShift | kOption, keys::t).keycaps(),
              (Caps{{"⌥", "option"}, {"⇧", "shift"}, {"⌘", "command"}, {"T", std::nullopt}}));
}

TEST(ShortcutModifiers, ReadFromEventFlagsIgnoringCapsLockAndSideBits) {
    EXPECT_EQ(M::fromEventFlags(ef::control | ef::command | ef::capsLock | ef::leftControl),
              kControl | kCommand);
    EXPECT_EQ(M::fromEventFlags(ef::secondaryFn | ef::shift | ef::option), kFn | kShift | kOption);
    EXPECT_EQ(M::fromEventFlags(ef::capsLock | ef::numericPad | ef::rightOption), M());
    EXPECT_EQ((kCommand | kFn | kShift).ordered(), (std::vector<M>{kFn, kShift, kCommand}));
}

TEST(ShortcutSides, SideMatchesNeedsTheSideBitsOfEveryHeldMember) {
    struct Case {
        Shortcut shortcut;
        std::uint64_t flags;
        bool matches;
    };
    const Case cases[] = {
        {Shortcut::hold(kControl, Side::right), ef::leftControl | ef::rightControl, false},
        {Shortcut::hold(kControl), ef::leftControl | ef::rightControl, true},
        {Shortcut::hold(kControl, Side::right), ef::rightControl, true},
        {Shortcut::hold(kOption, Side::left), ef::leftOption, true},
        {Shortcut::hold(kOption, Side::left), ef::rightOption, false},
        {Shortcut::hold(kOption, Side::left), ef::leftOption | ef::rightOption, false},
        {Shortcut::hold(kOption, Side::left), 0, false},
        {Shortcut::hold(kControl | kOption, Side::left), ef::leftControl | ef::leftOption, true},
        {Shortcut::hold(kControl | kOption, Side::left), ef::leftControl | ef::rightOption, false},
        {Shortcut::hold(kCommand, Side::right), ef::rightCommand | ef::leftOption, true},
        // Shift has no side bits of its own: only the side-capable members decide.
        {Shortcut::hold(kShift, Side::left), ef::rightShift, true},
        {Shortcut::hold(kShift | kOption, Side::right), ef::leftShift | ef::rightOption, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].shortcut.sideMatches(cases[i].flags), cases[i].matches) << "case " << i;
    }
}

TEST(ShortcutSides, PressedSideOfAHeldSet) {
    struct Case {
        std::uint64_t flags;
        M modifiers;
        Side side;
    };
    const Case cases[] = {
        {ef::leftShift, kShift, Side::either},
        {ef::rightShift, kShift, Side::either},
        {ef::leftOption, kOption, Side::left},
        {ef::rightOption | ef::rightCommand, kOption | kCommand, Side::right},
        {ef::leftOption | ef::rightCommand, kOption | kCommand, Side::either},
        {ef::leftControl | ef::rightControl, kControl, Side::either},
        {0, kControl, Side::either},
        {ef::leftOption, kControl, Side::either},  // bits of members not held are ignored
        {ef::rightControl | ef::leftShift, kControl | kShift, Side::right},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Shortcut::pressedSide(cases[i].flags, cases[i].modifiers), cases[i].side)
            << "case " << i;
    }
}

TEST(ShortcutOverlap, SameKeysOnCompatibleSides) {
    const auto leftOption = Shortcut::hold(kOption, Side::left);
    EXPECT_TRUE(leftOption.overlaps(Shortcut::hold(kOption)));
    EXPECT_TRUE(Shortcut::hold(kOption).overlaps(leftOption));
    EXPECT_TRUE(leftOption.overlaps(leftOption));
    EXPECT_FALSE(leftOption.overlaps(Shortcut::hold(kOption, Side::right)));
    EXPECT_FALSE(leftOption.overlaps(Shortcut::hold(kOption | kShift, Side::left)));
    EXPECT_FALSE(
        Shortcut::hold(kOption | kCommand).overlaps(Shortcut::press(kOption | kCommand, keys::t)));
    EXPECT_FALSE(Shortcut::press(kOption | kCommand, keys::t)
                     .overlaps(Shortcut::press(kOption | kCommand, keys::r)));
    EXPECT_TRUE(Shortcut::press(kOption | kCommand, keys::t)
                    .overlaps(Shortcut::press(kOption | kCommand, keys::t)));
}

TEST(ShortcutStoredForm, DecodesTheStoredObjects) {
    const std::pair<const char*, std::optional<Shortcut>> cases[] = {
        {R"({"modifiers": 18, "side": "either"})", Shortcut::hold(kControl | kCommand)},
        {R"({"modifiers": 18, "side": "either", "keyCode": 17})",
         Shortcut::press(kControl | kCommand, keys::t)},
        {R"({"modifiers": 4, "side": "left"})", Shortcut::hold(kOption, Side::left)},
        {R"({"modifiers": 4, "side": "right", "keyCode": null})",
         Shortcut::hold(kOption, Side::right)},
        {R"({"modifiers": 18})", std::nullopt},
        {R"({"modifiers": 18, "side": "up"})", std::nullopt},
        {R"({"modifiers": 18, "side": "Left"})", std::nullopt},
        {R"({"side": "either"})", std::nullopt},
        {R"({"modifiers": "18", "side": "either"})", std::nullopt},
        {R"({"modifiers": 18.5, "side": "either"})", std::nullopt},
        {R"({"modifiers": 18, "side": "either", "keyCode": "17"})", std::nullopt},
        {R"([18, "either"])", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(decodeShortcut(nlohmann::json::parse(text)), expected) << text;
    }
    EXPECT_EQ(Shortcut::keyGlyph(*decodeShortcut(nlohmann::json::parse(cases[1].first))->keyCode),
              "#17")
        << "no layout installed in this test";
}

TEST(ShortcutStoredForm, OptionalShortcutsRoundTripAndNullMeansSwitchedOff) {
    EXPECT_EQ(encodeStoredShortcut(Shortcut::hold(kControl | kCommand)),
              R"({"modifiers":18,"side":"either"})");
    EXPECT_EQ(encodeStoredShortcut(Shortcut::press(kControl | kOption, keys::t)),
              R"({"modifiers":6,"keyCode":17,"side":"either"})");
    EXPECT_EQ(encodeStoredShortcut(std::nullopt), "null");

    for (const std::optional<Shortcut>& value :
         {std::optional(Shortcut::hold(kOption | kShift, Side::right)),
          std::optional(Shortcut::press(kFn, keys::f5)), std::optional<Shortcut>()}) {
        EXPECT_EQ(decodeStoredShortcut(encodeStoredShortcut(value)),
                  std::optional<std::optional<Shortcut>>(value));
    }
    EXPECT_EQ(decodeStoredShortcut("not json"), std::nullopt);
    EXPECT_EQ(decodeStoredShortcut(R"({"modifiers": 18})"), std::nullopt);
    EXPECT_EQ(decodeStoredShortcut("true"), std::nullopt);
    EXPECT_EQ(decodeStoredShortcut(""), std::nullopt);
}

TEST(ShortcutValue, EqualityAndHashingUseAllThreeFields) {
    const auto a = Shortcut::hold(kOption, Side::left);
    EXPECT_EQ(a, Shortcut::hold(kOption, Side::left));
    EXPECT_NE(a, Shortcut::hold(kOption, Side::right));
    EXPECT_NE(Shortcut::hold(kOption),
              (Shortcut{kOption, 0, Side::either}));  // none differs from key code 0
    EXPECT_EQ(std::hash<Shortcut>()(a), std::hash<Shortcut>()(Shortcut::hold(kOption, Side::left)));
}

}  // namespace
}  // namespace tralune::testing
