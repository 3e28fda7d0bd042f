#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CaptureCases.h"
#include "core/capture/TextCapture.h"
#include "core/capture/Utf16Text.h"

namespace tralune {
namespace {

using ::testing::Contains;
using testing::freshFixture;
using ::testing::HasSubstr;
using ::testing::Not;

CaptureResult captureAt(sim::SimDesktop& desktop, Point topLeft) {
    TextCapture capture(desktop.ports());
    desktop.resetCounts();
    return capture.capture(desktop.toBottomLeft(topLeft), desktop.context());
}

std::string textOf(const CaptureResult& r) {
    return r.capturedText() ? r.capturedText()->text : "<" + r.description() + ">";
}

bool anyCall(const std::vector<std::string>& log, std::string_view name) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.starts_with(name); });
}

sim::SimNode node(std::string role, std::optional<Rect> frame = std::nullopt,
                  std::optional<std::u16string> value = std::nullopt) {
    sim::SimNode n;
    n.role = std::move(role);
    n.frame = frame;
    n.value = std::move(value);
    return n;
}

// 500 paragraphs of 100 units each (99 characters and a line break).
std::u16string longDocument() {
    std::u16string doc;
    for (int p = 0; p < 500; ++p) {
        std::u16string para = toUtf16("Paragraph " + std::to_string(p) + " ");
        while (para.size() < 99) para += u'x';
        doc += para + u'\n';
    }
    return doc;
}

TEST(CaptureOfALongDocument, ReadsAWindowOfTwelveThousandUnitsAroundTheIndex) {
    struct {
        std::size_t index;
        const char* window;
        const char* bounds;
    } cases[] = {
        {30000, "(24000, 12000)", "(30000, 100)"},
        {30050, "(24050, 12000)", "(30000, 100)"},
        {49950, "(43950, 6050)", "(49900, 100)"},
        {150, "(0, 12000)", "(100, 100)"},
    };
    for (auto& c : cases) {
        auto desktop = freshFixture("document.json");
        desktop->setText("doc.text", longDocument());
        desktop->scrollTo("doc.text", c.index);
        auto result = captureAt(*desktop, desktop->pointForIndex("doc.text", c.index));
        auto paragraph = longDocument().substr(c.index / 100 * 100, 99);
        EXPECT_EQ(textOf(result), toUtf8(paragraph)) << c.index;
        auto log = desktop->log();
        EXPECT_THAT(log, Contains(std::string("AXStringForRange doc.text ") + c.window));
        EXPECT_THAT(log, Contains(std::string("AXBoundsForRange doc.text ") + c.bounds));
        EXPECT_LE(desktop->counts().longestStringRange, 12000);
    }
}

TEST(CaptureByCharacterRanges, ANegativeOrTooLargeLocationReadsNothing) {
    // -1 ("no character here") must not be clamped to the first paragraph.
    for (auto at : {Point{200, 330}, Point{800, 280}}) {
        auto desktop = freshFixture("editor.json");
        auto result = captureAt(*desktop, at);
        EXPECT_THAT(textOf(result), Not(HasSubstr("Gamma")));
        EXPECT_TRUE(anyCall(desktop->log(), "AXRangeForPosition"));
        EXPECT_FALSE(anyCall(desktop->log(), "AXStringForRange"));
        EXPECT_FALSE(result.isText());
    }
}

TEST(CaptureWaits, AtMostSixTimesTenMillisecondsInEachLoop) {
    struct {
        Point at;
        int sleeps;
        bool text;
    } cases[] = {
        {{100, 610}, 6, false},  // the settled hit never comes
        {{100, 510}, 2, true},   // it comes after 20 ms
        {{100, 308}, 3, true},   // the web area gives way to its text after 30 ms
    };
    for (auto& c : cases) {
        auto desktop = freshFixture("web.json");
        auto result = captureAt(*desktop, c.at);
        EXPECT_EQ(result.isText(), c.text) << result.description();
        EXPECT_EQ(desktop->counts().sleeps, c.sleeps);
        EXPECT_EQ(desktop->now(), std::chrono::milliseconds(10 * c.sleeps));
    }
}

TEST(CaptureWaits, BothLoopsTogetherStayWithinTheirRetries) {
    // A placeholder that never settles and a web area that keeps answering for itself.
    auto desktop = freshFixture("web.json");
    auto& m = desktop->model();
    m.hitTests.insert(
        m.hitTests.begin(),
        {{Duration(0), std::chrono::milliseconds(1), Rect(40, 700, 100, 20), m.node("lazy.stuck")},
         {std::chrono::milliseconds(1), std::nullopt, Rect(40, 700, 100, 20), m.node("web.area")}});
    auto result = captureAt(*desktop, {50, 705});
    EXPECT_EQ(result, CaptureResult::noText(std::nullopt));
    EXPECT_LE(desktop->counts().sleeps, 12);
    EXPECT_LE(desktop->counts().hitTests, 1 + 6 + 1 + 6);
}

TEST(CaptureOfGroupedText, VisitsAtMostFourHundredElements) {
    auto desktop = freshFixture("grouped.json");
    for (int i = 0; i < 1000; ++i)
        desktop->addElement("notes.body", node("AXStaticText", std::nullopt, u"w"));
    auto result = captureAt(*desktop, desktop->centerOf("notes.body.buy"));
    // The body, "Buy ", the link, "apples", " and pears.", then 395 more.
    EXPECT_EQ(textOf(result), "Buy apples and pears." + std::string(395, 'w'));
    EXPECT_LE(desktop->counts().readsOf("AXValue"), 400);
}

TEST(CaptureOfGroupedText, RefusesMoreThanEightThousandCharacters) {
    std::u16string accents;
    for (int i = 0; i < 5000; ++i) accents += u"e\u0301";
    struct {
        std::u16string rest;
        std::size_t expectedBytes;
    } cases[] = {
        // "Buy apples", the rest and the block's closing line break: 8000 or 8001 characters.
        {std::u16string(7989, u'z'), 7999},
        {std::u16string(7990, u'z'), 3},  // refused: the element's own "Buy" remains
        {accents, 10 + 3 * 5000},         // 10000 units but 5010 characters
    };
    for (auto& c : cases) {
        auto desktop = freshFixture("grouped.json");
        auto& m = desktop->model();
        m.nodes[m.node("notes.body.rest")].value = c.rest;
        auto result = captureAt(*desktop, desktop->centerOf("notes.body.buy"));
        EXPECT_EQ(textOf(result).size(), c.expectedBytes);
    }
}

TEST(CaptureOfMissedText, SearchesAtMostTwoHundredElements) {
    for (int position : {100, 500}) {
        auto desktop = freshFixture("editor.json");
        Point at = desktop->centerOf("editor.spacer");
        for (int i = 0; i < 1000; ++i) {
            if (i == position) {
                desktop->addElement(
                    "editor.spacer",
                    node("AXStaticText", Rect(at.x - 5, at.y - 5, 10, 10), u"Found in the search"));
            } else {
                desktop->addElement("editor.spacer", node("AXGroup", Rect(0, 0, 1, 1)));
            }
        }
        // The hit test would land on the text itself; make it stop at the group.
        desktop->model().nodes[desktop->model().node("editor.spacer")].opaqueToHitTest = true;
        auto result = captureAt(*desktop, at);
        if (position < 200)
            EXPECT_EQ(textOf(result), "Found in the search");
        else
            EXPECT_EQ(result, CaptureResult::noText(std::nullopt));
        EXPECT_LE(desktop->counts().readsOf("AXPosition"), 200 + 2);
    }
}

TEST(CaptureOfAHostileTree, CyclicParentsAreClimbedAFixedNumberOfTimes) {
    auto desktop = freshFixture("editor.json");
    auto a = desktop->addElement("editor.window", node("AXGroup", Rect(600, 500, 100, 100)));
    auto b = desktop->addElement(a, node("AXGroup", Rect(600, 500, 100, 100)));
    desktop->addElement(b, node("AXStaticText", Rect(600, 500, 100, 100), u" - "));
    desktop->setParent(a, b);
    auto result = captureAt(*desktop, {650, 550});
    EXPECT_EQ(result, CaptureResult::ignored());
    // Web-area search (30), block (4), settled-hit web-area search (30).
    EXPECT_LE(desktop->counts().readsOf("AXParent"), 30 + 4 + 30);
}

TEST(CaptureOfAHostileTree, EndsWithAResult) {
    struct Case {
        const char* name;
        std::function<Point(sim::SimDesktop&)> build;
        std::function<void(const CaptureResult&, const sim::CallCounts&)> check;
    };
    const Case cases[] = {
        {"VeryDeep",
         [](sim::SimDesktop& d) {
             std::string parent = "editor.spacer";
             for (int i = 0; i < 10000; ++i)
                 parent = d.addElement(parent, node("AXGroup", Rect(110, 500, 200, 100)));
             d.addElement(parent, node("AXStaticText", Rect(110, 500, 200, 100), u"Deep"));
             return Point{200, 550};
         },
         [](const CaptureResult& r, const sim::CallCounts& c) {
             EXPECT_EQ(textOf(r), "Deep");
             EXPECT_LE(c.readsOf("AXParent"), 30 + 4);
         }},
        {"VeryWide",
         [](sim::SimDesktop& d) {
             for (int i = 0; i < 100000; ++i)
                 d.addElement("editor.spacer", node("AXStaticText", Rect(0, 0, 1, 1), u"w"));
             return Point{200, 550};
         },
         [](const CaptureResult& r, const sim::CallCounts& c) {
             EXPECT_EQ(r, CaptureResult::noText(std::nullopt));
             EXPECT_LE(c.readsOf("AXPosition"), 200 + 2);
         }},
        {"CyclicChildren",
         [](sim::SimDesktop& d) {
             d.addChildLink("editor.card", "editor.card");
             return d.centerOf("editor.card.caption");
         },
         [](const CaptureResult& r, const sim::CallCounts& c) {
             EXPECT_EQ(textOf(r), "Card caption text");
             EXPECT_LE(c.readsOf("AXChildren"), 200 + 400 + 100);
         }},
        {"HugeStrings",
         [](sim::SimDesktop& d) {
             std::u16string huge;
             for (int i = 0; i < 5000; ++i) huge += std::u16string(999, u'h') + u'\n';
             d.setText("editor.canvas", huge);
             return d.pointForIndex("editor.canvas", 1005);
         },
         [](const CaptureResult& r, const sim::CallCounts& c) {
             EXPECT_EQ(textOf(r), std::string(999, 'h'));
             EXPECT_LE(c.longestStringRange, 12000);
         }},
        {"InvalidUtf16",
         [](sim::SimDesktop& d) {
             d.model().nodes[d.model().node("editor.card.caption")].value =
                 std::u16string(u"Caf\u00E9 \xD800 ok \xDC00");
             return d.centerOf("editor.card.caption");
         },
         [](const CaptureResult& r, const sim::CallCounts&) {
             EXPECT_EQ(textOf(r), "Caf\u00E9 \uFFFD ok \uFFFD");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto desktop = freshFixture("editor.json");
        Point at = c.build(*desktop);
        desktop->setLogging(false);
        auto result = captureAt(*desktop, at);
        ASSERT_TRUE(result.kind() != CaptureResult::Kind::text || result.capturedText())
            << result.description();
        if (c.check) c.check(result, desktop->counts());
    }
}

TEST(CaptureOfAnUnresponsiveApplication, CostsOneTimeoutPerFailedCall) {
    struct {
        const char* name;
        std::function<void(sim::DesktopModel&)> stall;
        CaptureResult expected;
        int timeouts;
    } cases[] = {
        {"HungApplication", [](sim::DesktopModel& m) { m.application(10)->hung = true; },
         CaptureResult::noText(std::nullopt), 1},
        {"ManualAccessibilityTimesOut",
         [](sim::DesktopModel& m) {
             m.application(10)->manualAccessibility = sim::ManualAccessibility::timeout;
         },
         CaptureResult::noText(std::nullopt), 1},
        {"TextQueriesTimeOut",
         [](sim::DesktopModel& m) {
             auto& n = m.nodes[m.node("editor.canvas")];
             n.timeouts = {"AXRangeForPosition", "AXTextMarkerForPosition", "AXPosition"};
         },
         CaptureResult::noText(std::nullopt), 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto desktop = freshFixture("editor.json");
        c.stall(desktop->model());
        // The window background for the first two; the canvas's text for the last.
        Point at = std::string(c.name) == "TextQueriesTimeOut"
                       ? desktop->pointForIndex("editor.canvas", 2)
                       : Point{800, 600};
        EXPECT_EQ(captureAt(*desktop, at), c.expected);
        EXPECT_EQ(desktop->counts().timeouts, c.timeouts);
        EXPECT_EQ(desktop->now(), c.timeouts * TextCapture::kMessagingTimeout);
    }
}

}  // namespace
}  // namespace tralune
