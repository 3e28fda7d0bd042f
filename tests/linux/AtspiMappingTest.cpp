#include <gtest/gtest.h>

#include "platform/linux/AtspiMapping.h"

namespace tralune {
namespace {

namespace atspi = linux_desktop::atspi;

TEST(AtspiMappingTest, RolesMapOntoTheCapturesNames) {
    const struct {
        std::string_view atspi, role, subrole;
    } cases[] = {
        {"text", "AXTextArea", ""},
        {"entry", "AXTextField", ""},
        {"password text", "AXTextField", "AXSecureTextField"},
        {"paragraph", "AXGroup", ""},
        {"section", "AXGroup", ""},
        {"panel", "AXGroup", ""},
        {"filler", "AXGroup", ""},
        {"heading", "AXHeading", ""},
        {"link", "AXLink", ""},
        {"label", "AXStaticText", ""},
        {"static", "AXStaticText", ""},
        {"image", "AXImage", ""},
        {"menu", "AXMenu", ""},
        {"menu item", "AXMenuItem", ""},
        {"menu bar", "AXMenuBar", ""},
        {"document web", "AXWebArea", ""},
        {"frame", "AXWindow", ""},
        {"dialog", "AXWindow", ""},
        {"scroll pane", "AXScrollArea", ""},
        {"table cell", "AXCell", ""},
        {"list item", "AXListItem", ""},
        {"block quote", "AXBlockquote", ""},
        {"push button", "AXUnknown", ""},
        {"", "AXUnknown", ""},
        {"Text", "AXUnknown", ""},
    };
    for (const auto& c : cases) {
        const auto names = atspi::axRole(c.atspi);
        EXPECT_EQ(names.role, c.role) << c.atspi;
        EXPECT_EQ(names.subrole, c.subrole) << c.atspi;
    }
}

TEST(AtspiMappingTest, OffsetsConvertBetweenCodePointsAndUtf16) {
    // "a😀b€" : code points a, 😀 (two units), b, €.
    const std::u16string text = u"a\U0001F600b\u20AC";
    const struct {
        std::int64_t codePoints, units;
    } pairs[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {6, 7}, {-1, -1}};
    for (const auto& p : pairs) {
        EXPECT_EQ(atspi::utf16Offset(text, p.codePoints), p.units) << p.codePoints;
        EXPECT_EQ(atspi::codePointOffset(text, p.units), p.codePoints) << p.units;
    }
    // Inside the pair: the emoji.
    EXPECT_EQ(atspi::codePointOffset(text, 2), 1);
    EXPECT_EQ(atspi::utf16Range(text, 1, 3), (AXRange{1, 3}));
    EXPECT_EQ(atspi::utf16Range(text, 3, 1), (AXRange{4, 0}));
    // An unpaired surrogate counts as one character in both.
    const std::u16string broken = u"x\xD800y";
    EXPECT_EQ(atspi::utf16Offset(broken, 2), 2);
    EXPECT_EQ(atspi::codePointOffset(broken, 3), 3);
}

TEST(AtspiMappingTest, CharacterAtPointOnlyOnACharacter) {
    const Rect glyph(100, 50, 8, 16);
    const struct {
        std::int64_t offset;
        std::optional<Rect> extents;
        Point point;
        std::int64_t expected;
    } cases[] = {
        {3, glyph, {104, 58}, 3},         {3, glyph, {100, 50}, 3},
        {3, glyph, {108, 58}, -1},   // the next character's edge
        {3, glyph, {104, 90}, -1},   // below the line: the toolkit snapped to it
        {10, glyph, {104, 58}, -1},  // GTK below the last line: offset = length
        {-1, glyph, {104, 58}, -1},  // Qt below the last line
        {3, std::nullopt, {104, 58}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(atspi::characterAtPoint(c.offset, 10, c.extents, c.point), c.expected)
            << c.offset << " at " << c.point.x << "," << c.point.y;
    }
}

}  // namespace
}  // namespace tralune
