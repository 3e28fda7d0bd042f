#include <gtest/gtest.h>

#include "CaptureCases.h"
#include "core/capture/TextCapture.h"

namespace tralune {
namespace {

using testing::At;
using Kind = CaptureResult::Kind;

struct Case {
    const char* name;
    const char* fixture;
    At at;
    CaptureResult expected;
    std::set<std::string, std::less<>> excluded = {};
};

CaptureResult text(std::string t, Rect bottomLeft, std::string app) {
    return CaptureResult::text({std::move(t), bottomLeft, std::move(app)});
}
CaptureResult noText() {
    return CaptureResult::noText(std::nullopt);
}
CaptureResult image(Rect bottomLeft) {
    return CaptureResult::noText(bottomLeft);
}
CaptureResult ignored() {
    return CaptureResult::ignored();
}

// Bottom-left rectangles below are 900 − maxY of the fixture's top-left ones.
const Case kCases[] = {
    // This application, system surfaces and excluded applications.
    {"OwnPopup", "system.json", At::center("own.translation"), ignored()},
    {"OwnWindowWithoutElement", "system.json", At::point_(1050, 450), ignored()},
    {"Dock", "system.json", At::center("dock.item"), ignored()},
    {"MenuBarExtra", "system.json", At::center("menubar.clock"), ignored()},
    {"ControlCenterPanelWithoutElement", "system.json", At::point_(1200, 200), ignored()},
    {"NotificationBanner", "system.json", At::center("notification.text"), ignored()},
    {"SpotlightWithoutElement", "system.json", At::point_(700, 230), ignored()},
    {"ScreenshotToolbar", "system.json", At::center("screenshot.options"), ignored()},
    {"StageManager", "system.json", At::center("stage.strip"), ignored()},
    {"ExcludedApplication",
     "system.json",
     At::center("secret.text"),
     ignored(),
     {"com.example.secret"}},
    {"SameApplicationNotExcluded",
     "system.json",
     At::center("secret.text"),
     text("Account number 12345", Rect(110, 770, 380, 20), "Secrets"),
     {"com.example.other"}},
    {"ExcludedWindowWithoutElement",
     "system.json",
     At::point_(700, 150),
     ignored(),
     {"com.example.canvas"}},
    // No element under the point.
    {"WindowWithoutElement", "system.json", At::point_(700, 150), noText()},
    {"WindowOfUnlistedProcess", "system.json", At::point_(200, 600), noText()},
    {"WindowOfApplicationWithoutIdentifier", "system.json", At::point_(650, 650), noText()},
    {"WindowWithoutOwnerIsSkipped", "system.json", At::point_(940, 490), ignored()},
    {"WindowWithoutLayerIsSkipped", "system.json", At::point_(1600, 200), ignored()},
    {"WindowOfAnotherLayerIsSkipped", "system.json", At::point_(750, 500), ignored()},
    {"NothingThere", "system.json", At::point_(750, 700), ignored()},

    // A native text view: paragraphs by character ranges, trimmed, flipped.
    {"ParagraphAtTopOfScreen", "editor.json", At::character("editor.text", 5),
     text("Alpha paragraph at the top.", Rect(110, 840, 240, 20), "Editor")},
    {"WrappedParagraph", "editor.json", At::character("editor.text", 80),
     text("Beta paragraph is long enough to wrap onto a second line of the view.",
          Rect(110, 760, 320, 40), "Editor")},
    {"BlankLineFallsThroughToTheViewsText", "editor.json", At::character("editor.text", 32),
     text("Alpha paragraph at the top.\n\n   \nBeta paragraph is long enough to wrap onto a "
          "second line of the view.",
          Rect(110, 660, 600, 200), "Editor")},
    {"CanvasParagraph", "editor.json", At::character("editor.canvas", 30),
     text("Delta after a blank line.", Rect(110, 590, 200, 20), "Editor")},
    {"CanvasBelowTheTextIsNoText", "editor.json", At::point_(200, 330), noText()},
    {"OutlineBlankRowIsIgnored", "editor.json", At::character("editor.outline", 13), ignored()},
    {"IndexBeyondTheTextIsIgnored", "editor.json", At::point_(800, 280), ignored()},
    // Menus and passwords.
    {"MenuItem", "editor.json", At::center("editor.menu.open"), ignored()},
    {"MenuBarItem", "editor.json", At::center("editor.menu.file"), ignored()},
    {"MenuBar", "editor.json", At::point_(700, 12), ignored()},
    {"PasswordField", "editor.json", At::center("editor.password"), ignored()},
    {"PasswordInsideAGroupIsNotSearchedPast", "editor.json", At::center("editor.login.password"),
     noText()},
    // Missed text under a group.
    {"CaptionFoundUnderAGroup", "editor.json", At::center("editor.card.caption"),
     text("Card caption text", Rect(400, 410, 300, 60), "Editor")},
    {"EmptyGroup", "editor.json", At::center("editor.spacer"), noText()},
    {"NonVisualElementWithoutText", "editor.json", At::center("editor.divider"), ignored()},
    {"WindowBackground", "editor.json", At::point_(800, 600), noText()},
    // Images.
    {"ImageOf40By40", "editor.json", At::center("editor.photo"), image(Rect(720, 820, 40, 40))},
    {"ImageOf39By200", "editor.json", At::center("editor.icon"), ignored()},
    {"ImageClippedToItsWindow", "editor.json", At::point_(880, 350),
     image(Rect(860, 500, 40, 100))},
    {"ImageWithoutFrame", "editor.json", At::point_(725, 505), noText()},

    // Web content.
    {"HeadingByTextMarkers", "web.json", At::center("web.heading.text"),
     text("Welcome aboard", Rect(40, 760, 600, 40), "Browser")},
    {"ParagraphByTheWebAreasMarkers", "web.json", At::character("web.para.text", 10),
     text("Tralune reads the paragraph under the pointer and translates it while the shortcut "
          "is held.",
          Rect(40, 724, 728, 16), "Browser")},
    {"DashOnlyLineIsIgnored", "web.json", At::character("web.blank.text", 2), ignored()},
    {"HitOnTheWebAreaRetriesUntilAnInnerElement", "web.json", At::character("web.late.text", 3),
     text("Shown once the page settles.", Rect(40, 584, 224, 16), "Browser")},
    {"PlaceholderReplacedBySettledHit", "web.json", At::point_(100, 510),
     text("Loaded a moment later", Rect(40, 380, 800, 20), "Browser")},
    {"PlaceholderThatNeverSettles", "web.json", At::point_(100, 610), noText()},
    {"WindowHitWalksToTheText", "web.json", At::center("chat.message"),
     text("See you at noon", Rect(1210, 740, 220, 100), "Chat")},
    {"WindowHitWithoutManualAccessibility", "web.json", At::center("stubborn.message"), noText()},

    // Labels split into static texts.
    {"BlocksJoinedByLineBreaks", "grouped.json", At::center("notes.caption"),
     text("Shopping list\nBuy apples and pears.\nUpdated today", Rect(220, 580, 560, 200),
          "Notes")},
    {"PiecesOfOneBlockJoinedWithout", "grouped.json", At::center("notes.link.text"),
     text("Buy apples and pears.", Rect(220, 680, 560, 60), "Notes")},
    {"HeadingIsItsOwnBlock", "grouped.json", At::center("notes.heading.text"),
     text("Shopping list", Rect(220, 750, 560, 30), "Notes")},
    {"ValueOfTheWrongTypeIsMissing", "grouped.json", At::center("notes.footer"),
     text("Footer note", Rect(220, 480, 300, 20), "Notes")},

    // Finder.
    {"FinderDesktopName", "finder.json", At::center("finder.desktop.name"), ignored()},
    {"FinderDesktopIcon", "finder.json", At::center("finder.desktop.icon"), ignored()},
    {"FinderDesktopBackground", "finder.json", At::point_(50, 800), ignored()},
    {"FinderFileName", "finder.json", At::center("finder.file"),
     text("Quarterly report.pdf", Rect(260, 650, 200, 20), "Finder")},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CaptureAt : public ::testing::TestWithParam<Case> {};

TEST_P(CaptureAt, GivesTheExpectedResult) {
    const Case& c = GetParam();
    // Fresh each time: scripted hit tests follow the desktop's clock from zero.
    auto owned = testing::freshFixture(c.fixture);
    auto& desktop = *owned;
    TextCapture capture(desktop.ports());
    Point at = desktop.toBottomLeft(c.at.resolve(desktop));
    EXPECT_EQ(capture.capture(at, desktop.context(c.excluded)), c.expected);
    auto counts = desktop.counts();
    EXPECT_LE(counts.sleeps, 2 * TextCapture::kRetries);
    EXPECT_LE(counts.longestStringRange, 12000);
    EXPECT_LE(counts.hitTests, 1 + 2 * TextCapture::kRetries + 1);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CaptureAt, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The platform's system surfaces are ignored like the fixed table's, both for an element and for
// a window without one; other applications are read as before.
TEST(TextCaptureSystemSurfaces, PlatformTableIsIgnoredLikeTheFixedOne) {
    const struct {
        const char* name;
        At at;
        std::set<std::string, std::less<>> surfaces;
        CaptureResult expected;
    } cases[] = {
        {"element", At::center("secret.text"), {"com.example.secret"}, ignored()},
        {"window without element", At::point_(700, 150), {"com.example.canvas"}, ignored()},
        {"another application",
         At::center("secret.text"),
         {"com.example.canvas"},
         text("Account number 12345", Rect(110, 770, 380, 20), "Secrets")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto desktop = testing::freshFixture("system.json");
        TextCapture capture(desktop->ports(), c.surfaces);
        EXPECT_EQ(
            capture.capture(desktop->toBottomLeft(c.at.resolve(*desktop)), desktop->context()),
            c.expected);
    }
}

}  // namespace
}  // namespace tralune
