#include <gtest/gtest.h>

#include <vector>

#include "core/presentation/PopupPlacement.h"

namespace tralune {
namespace {

using Side = PopupPlacement::Side;

// A 1440 × 900 screen under a 25-point menu bar: the visible frame is 875 points high.
const Rect kVisible(0, 0, 1440, 875);

TEST(PopupPlacement, GoesBelowWithEnoughRoomElseAboveWhenThereIsMore) {
    struct Case {
        const char* name;
        Rect visible;
        Rect paragraph;
        Side side;
        double pinnedEdge;
        double maxHeight;
        double maxBodyHeight;
        Rect frame;
    };
    const std::vector<Case> cases = {
        // Top half, 584 points below: below, top edge 8 under the paragraph.
        {"top half", kVisible, Rect(100, 600, 400, 60), Side::below, 592, 525, 445,
         Rect(100, 496, 400, 96)},
        // Exactly 260 below is enough even with more room above.
        {"260 below", kVisible, Rect(100, 276, 400, 60), Side::below, 268, 260, 180,
         Rect(100, 172, 400, 96)},
        // Near the bottom: above, bottom edge 8 over the paragraph.
        {"near the bottom", kVisible, Rect(100, 100, 400, 60), Side::above, 168, 525, 445,
         Rect(100, 168, 400, 96)},
        // 259 below, more above.
        {"259 below", kVisible, Rect(100, 275, 400, 60), Side::above, 343, 524, 444,
         Rect(100, 343, 400, 96)},
        // Equal room above and below, both under the threshold: below.
        {"tie", Rect(0, 0, 800, 400), Rect(100, 125, 300, 150), Side::below, 117, 120, 60,
         Rect(100, 21, 320, 96)},
        // 50 points of room on the chosen side: the limits do not fall below 120 and 60.
        {"50 points of room", Rect(0, 0, 800, 212), Rect(100, 66, 300, 80), Side::below, 58, 120,
         60, Rect(100, -38, 320, 96)},
        // A dock at the bottom: the visible frame starts at y 70.
        {"dock", Rect(0, 70, 1440, 805), Rect(100, 200, 400, 60), Side::above, 268, 483, 403,
         Rect(100, 268, 400, 96)},
        // Near the top of the screen: below, limited to 60% of the visible height.
        {"near the top", kVisible, Rect(100, 800, 400, 60), Side::below, 792, 525, 445,
         Rect(100, 696, 400, 96)},
    };
    for (const auto& c : cases) {
        const auto p =
            PopupPlacement::place(c.paragraph, {c.paragraph.midX(), c.paragraph.midY()}, c.visible);
        EXPECT_EQ(p.side, c.side) << c.name;
        EXPECT_DOUBLE_EQ(p.pinnedEdge, c.pinnedEdge) << c.name;
        EXPECT_DOUBLE_EQ(p.maxHeight, c.maxHeight) << c.name;
        EXPECT_DOUBLE_EQ(p.maxBodyHeight, c.maxBodyHeight) << c.name;
        EXPECT_EQ(p.frame, c.frame) << c.name;
        EXPECT_EQ(p.anchor, c.paragraph) << c.name;
    }
}

TEST(PopupPlacement, TheSideThresholdIsHalfAShortScreen) {
    EXPECT_DOUBLE_EQ(PopupPlacement::sideThreshold(875), 260);
    EXPECT_DOUBLE_EQ(PopupPlacement::sideThreshold(520), 260);
    EXPECT_DOUBLE_EQ(PopupPlacement::sideThreshold(400), 200);
}

TEST(PopupPlacement, AVeryTallParagraphAnchorsAtThePointer) {
    // 351 of 875 points is more than 40%.
    const auto tall = PopupPlacement::place(Rect(100, 100, 800, 351), {500, 300}, kVisible);
    EXPECT_EQ(tall.anchor, Rect(488, 288, 24, 24));
    EXPECT_EQ(tall.paragraph, Rect(100, 100, 800, 351));
    EXPECT_DOUBLE_EQ(tall.width, 320);
    EXPECT_EQ(tall.side, Side::below);
    EXPECT_EQ(tall.frame, Rect(488, 184, 320, 96));
    // Exactly 40% is still a paragraph.
    const auto exact = PopupPlacement::place(Rect(100, 100, 800, 350), {500, 300}, kVisible);
    EXPECT_EQ(exact.anchor, Rect(100, 100, 800, 350));
}

TEST(PopupPlacement, WidthFollowsTheAnchorBetween320And520) {
    const std::vector<std::pair<double, double>> widths = {
        {200, 320}, {320, 320}, {400, 400}, {520, 520}, {900, 520}};
    for (const auto& [paragraph, popup] : widths) {
        const auto p = PopupPlacement::place(Rect(100, 600, paragraph, 40), {110, 610}, kVisible);
        EXPECT_DOUBLE_EQ(p.width, popup) << paragraph;
        EXPECT_DOUBLE_EQ(p.frame.width(), popup) << paragraph;
    }
}

TEST(PopupPlacement, StaysInsideTheVisibleFrameSideways) {
    struct Case {
        Rect paragraph;
        Rect visible;
        double x;
    };
    const std::vector<Case> cases = {
        {Rect(2, 600, 400, 40), kVisible, 8},        // 2 from the left edge: 8 from it
        {Rect(1300, 600, 130, 40), kVisible, 1112},  // near the right edge: ends 8 before it
        {Rect(-50, 600, 400, 40), kVisible, 8},      // partly off screen
        {Rect(1500, 600, 400, 40), Rect(1440, 0, 1920, 1050), 1500},  // a screen to the right
        {Rect(100, 600, 400, 40), Rect(0, 0, 300, 875), -108},  // too narrow: the right margin wins
    };
    for (const auto& c : cases) {
        const auto p = PopupPlacement::place(c.paragraph, {c.paragraph.minX(), 610}, c.visible);
        EXPECT_DOUBLE_EQ(p.frame.minX(), c.x) << c.paragraph.minX();
    }
}

TEST(PopupPlacement, KeepsTheParagraphClippedButAnchorsAtItAsGiven) {
    const auto p = PopupPlacement::place(Rect(-50, 850, 400, 60), {10, 860}, kVisible);
    EXPECT_EQ(p.anchor, Rect(-50, 850, 400, 60));
    EXPECT_EQ(p.paragraph, Rect(0, 850, 350, 25));
    // Wholly outside: an empty rectangle.
    const auto off = PopupPlacement::place(Rect(2000, 100, 100, 20), {2010, 110}, kVisible);
    EXPECT_TRUE(off.paragraph.isEmpty());
}

TEST(PopupPlacement, TheFrameGrowsAwayFromTheAnchor) {
    const auto below = PopupPlacement::place(Rect(100, 600, 400, 60), {110, 610}, kVisible);
    EXPECT_EQ(below.frameFor(100, 400, 200), Rect(100, 392, 400, 200));
    const auto above = PopupPlacement::place(Rect(100, 100, 400, 60), {110, 110}, kVisible);
    EXPECT_EQ(above.frameFor(100, 400, 200), Rect(100, 168, 400, 200));
}

}  // namespace
}  // namespace tralune
