#include <gtest/gtest.h>

#include <vector>

#include "core/capture/RegionGestures.h"
#include "core/capture/RegionModel.h"
#include "core/capture/RegionSelector.h"

namespace tralune {
namespace {

using State = RegionModel::State;
using Corner = RegionOverlayGestures::Corner;

// An overlay on a 1440 × 900 screen with a selection at (100, 100, 200, 100).
class RegionGestureTest : public ::testing::Test {
protected:
    RegionGestureTest() {
        model.bounds = Size{1440, 900};
        model.rect = Rect(100, 100, 200, 100);
        model.onCancel = [this] { ++cancels; };
    }
    RegionModel model;
    RegionOverlayGestures gestures{model};
    int cancels = 0;
};

TEST(RegionModelState, EqualWhenCaseAndMessageAreEqual) {
    EXPECT_EQ(State::failed("a"), State::failed("a"));
    EXPECT_NE(State::failed("a"), State::failed("b"));
    EXPECT_NE(State::failed(""), State::selecting());
    EXPECT_EQ(State::capturing(), State::capturing());
    EXPECT_NE(State::needsPermission(), State::needsRelaunch());
}

TEST(RegionModel, StartsSelectingAndNotifiesOnlyOnChange) {
    RegionModel model;
    EXPECT_EQ(model.state(), State::selecting());
    EXPECT_EQ(model.rect(), Rect());
    EXPECT_EQ(model.bounds(), Size());
    int changes = 0;
    auto watch = model.rect.observe([&](const Rect&) { ++changes; });
    model.rect = Rect(1, 2, 3, 4);
    model.rect = Rect(1, 2, 3, 4);
    EXPECT_EQ(changes, 1);
    // The callbacks do nothing until wired.
    model.onConfirm();
    model.onCancel();
    model.onRequestPermission();
    model.onRelaunch();
}

TEST(RegionModel, PlacesTheToolbarBelowAboveOrInsideTheSelection) {
    struct Case {
        Rect selection;
        Point origin;
    };
    const std::vector<Case> cases = {
        {Rect(100, 100, 200, 100), {100, 210}},  // room below
        {Rect(100, 755, 200, 100), {100, 865}},  // bottom edge 45 from the bottom: below
        {Rect(100, 756, 200, 100), {100, 716}},  // 44 from the bottom: above
        {Rect(100, 48, 200, 820), {100, 8}},     // starts 48 from the top: still above
        {Rect(100, 47, 200, 820), {110, 827}},   // within 48 of the top too: inside
        {Rect(0, 0, 1440, 900), {10, 860}},      // the whole screen
    };
    RegionModel model;
    model.bounds = Size{1440, 900};
    for (const auto& c : cases) {
        model.rect = c.selection;
        EXPECT_EQ(model.toolbarOrigin(), c.origin)
            << c.selection.minY() << "+" << c.selection.height();
    }
}

TEST(RegionModel, ConfirmButtonAndMessageFollowTheState) {
    struct Case {
        State state;
        bool enabled;
        double opacity;
        bool spinner;
        RegionModel::StateMessage::Action action;
        std::string text;
    };
    using Action = RegionModel::StateMessage::Action;
    const std::vector<Case> cases = {
        {State::selecting(), true, 1, false, Action::none, ""},
        {State::failed("Screen not found"), true, 1, false, Action::none, "Screen not found"},
        {State::needsPermission(), false, 0.45, false, Action::requestPermission,
         "Capturing this area needs Screen Recording permission"},
        {State::needsRelaunch(), false, 0.45, false, Action::relaunch,
         "Permission is on. It takes effect when Tralune reopens."},
        {State::capturing(), false, 1, true, Action::none, ""},
    };
    for (const auto& c : cases) {
        RegionModel model;
        int confirms = 0, permissions = 0, relaunches = 0;
        model.onConfirm = [&] { ++confirms; };
        model.onRequestPermission = [&] { ++permissions; };
        model.onRelaunch = [&] { ++relaunches; };
        model.state = c.state;
        SCOPED_TRACE(static_cast<int>(c.state.kind()));
        EXPECT_EQ(model.canConfirm(), c.enabled);
        EXPECT_DOUBLE_EQ(model.confirmOpacity(), c.opacity);
        EXPECT_EQ(model.showsSpinner(), c.spinner);
        const auto message = model.stateMessage();
        EXPECT_EQ(message.has_value(), !c.text.empty());
        if (message) {
            EXPECT_EQ(message->text, c.text);
            EXPECT_EQ(message->action, c.action);
            EXPECT_EQ(message->buttonTitle.empty(), c.action == Action::none);
        }
        model.confirm();
        model.performStateAction();
        EXPECT_EQ(confirms, c.enabled ? 1 : 0);
        EXPECT_EQ(permissions, c.action == Action::requestPermission ? 1 : 0);
        EXPECT_EQ(relaunches, c.action == Action::relaunch ? 1 : 0);
    }
}

TEST_F(RegionGestureTest, DrawingBeyondThreePointsMakesASelectionOfAtLeastTheMinimum) {
    struct Case {
        Point start;
        Point location;
        Rect selection;
    };
    const std::vector<Case> cases = {
        {{500, 300}, {480, 310}, Rect(480, 300, 40, 24)},
        {{500, 300}, {504, 300}, Rect(500, 300, 40, 24)},  // 4 points: the minimum
        {{500, 300}, {500, 296}, Rect(500, 296, 40, 24)},
        {{100, 100}, {400, 350}, Rect(100, 100, 300, 250)},
        {{400, 350}, {100, 100}, Rect(100, 100, 300, 250)},
        {{20, 20}, {-50, 5}, Rect(-50, 5, 70, 24)},  // not clipped to the overlay
    };
    for (const auto& c : cases) {
        gestures.drawChanged(c.start, c.location);
        EXPECT_TRUE(gestures.drawing());
        gestures.drawEnded();
        EXPECT_FALSE(gestures.drawing());
        EXPECT_EQ(model.rect(), c.selection) << c.location.x << "," << c.location.y;
    }
    EXPECT_EQ(cancels, 0);
}

TEST_F(RegionGestureTest, AClickOrADragOfThreePointsCancelsAndKeepsTheSelection) {
    const std::vector<Point> ends = {{500, 300}, {503, 300}, {497, 303}, {503, 297}};
    for (const auto& end : ends) {
        gestures.drawChanged({500, 300}, end);
        gestures.drawEnded();
    }
    gestures.drawEnded();  // a click that never moved
    EXPECT_EQ(cancels, 5);
    EXPECT_EQ(model.rect(), Rect(100, 100, 200, 100));
}

TEST_F(RegionGestureTest, MovingIsMeasuredFromTheDragStartAndStaysOnTheScreen) {
    struct Case {
        Size translation;
        Rect selection;
    };
    const std::vector<Case> cases = {
        {{50, 20}, Rect(150, 120, 200, 100)},
        {{5000, 0}, Rect(1240, 100, 200, 100)},  // right edge at the screen's right edge
        {{-500, -500}, Rect(0, 0, 200, 100)},
        {{0, 900}, Rect(100, 800, 200, 100)},
        {{10, 10}, Rect(110, 110, 200, 100)},  // back again: the start is remembered
    };
    for (const auto& c : cases) {
        gestures.moveChanged(c.translation);
        EXPECT_EQ(model.rect(), c.selection) << c.translation.width << "," << c.translation.height;
    }
    EXPECT_EQ(gestures.gestureStart(), Rect(100, 100, 200, 100));
    gestures.moveEnded();
    EXPECT_FALSE(gestures.gestureStart());
    gestures.moveChanged({10, 0});
    EXPECT_EQ(model.rect(), Rect(120, 110, 200, 100));
}

TEST_F(RegionGestureTest, ResizingMovesOneCornerAndStopsAtTheMinimumAndTheScreen) {
    struct Case {
        Corner corner;
        Size translation;
        Rect selection;
    };
    const std::vector<Case> cases = {
        {Corner::topLeading, {-20, -30}, Rect(80, 70, 220, 130)},
        {Corner::topTrailing, {20, -30}, Rect(100, 70, 220, 130)},
        {Corner::bottomLeading, {-20, 30}, Rect(80, 100, 220, 130)},
        {Corner::bottomTrailing, {20, 30}, Rect(100, 100, 220, 130)},
        // Far past the opposite corner: 40 × 24, the opposite corner stays.
        {Corner::topLeading, {1000, 1000}, Rect(260, 176, 40, 24)},
        {Corner::bottomTrailing, {-1000, -1000}, Rect(100, 100, 40, 24)},
        {Corner::topTrailing, {-1000, 1000}, Rect(100, 176, 40, 24)},
        // A trailing corner dragged just past the minimum leaves the leading edge alone.
        {Corner::bottomTrailing, {-170, 0}, Rect(100, 100, 40, 100)},
        {Corner::bottomLeading, {0, -90}, Rect(100, 100, 200, 24)},
        // Beyond the screen's edges.
        {Corner::topLeading, {-500, -500}, Rect(0, 0, 300, 200)},
        {Corner::bottomTrailing, {5000, 5000}, Rect(100, 100, 1340, 800)},
    };
    for (const auto& c : cases) {
        model.rect = Rect(100, 100, 200, 100);
        gestures.resizeChanged(c.corner, c.translation);
        gestures.resizeEnded();
        EXPECT_EQ(model.rect(), c.selection) << static_cast<int>(c.corner) << " "
                                             << c.translation.width << "," << c.translation.height;
    }
}

TEST_F(RegionGestureTest, ResizeStepsAreMeasuredFromTheDragStart) {
    gestures.resizeChanged(Corner::bottomTrailing, {50, 50});
    gestures.resizeChanged(Corner::bottomTrailing, {60, 40});
    EXPECT_EQ(model.rect(), Rect(100, 100, 260, 140));
}

TEST(RegionOverlayGestures, HandlesSitOnTheCornersInDrawingOrder) {
    const Size size{200, 100};
    std::vector<Point> centres;
    for (auto corner : RegionOverlayGestures::kCorners) {
        centres.push_back(RegionOverlayGestures::handleCenter(corner, size));
    }
    EXPECT_EQ(centres, (std::vector<Point>{{0, 0}, {200, 0}, {0, 100}, {200, 100}}));
}

TEST(RegionOverlayGestures, PressesGrabAHandleTheInsideOrTheDimmedArea) {
    using Grab = RegionOverlayGestures::Grab;
    const Grab draw{};
    const Grab move{Grab::Kind::move, Corner::topLeading};
    auto resize = [](Corner c) { return Grab{Grab::Kind::resize, c}; };
    const Rect selection(100, 100, 200, 100);
    struct Case {
        Point at;
        Grab grab;
    };
    const std::vector<Case> cases = {
        {{100, 100}, resize(Corner::topLeading)},
        {{89, 89}, resize(Corner::topLeading)},  // the 22-point hit area reaches outside
        {{88.9, 100}, draw},                     // just beyond it
        {{310.9, 210.9}, resize(Corner::bottomTrailing)},
        {{311, 200}, draw},  // half-open like every rectangle
        {{300, 100}, resize(Corner::topTrailing)},
        {{100, 200}, resize(Corner::bottomLeading)},
        {{200, 150}, move},
        {{112, 150}, move},
        {{99, 150}, draw},
        {{500, 500}, draw},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegionOverlayGestures::grabAt(selection, c.at), c.grab)
            << c.at.x << ", " << c.at.y;
    }
    // Where hit areas overlap, the handle drawn last is on top.
    EXPECT_EQ(RegionOverlayGestures::grabAt(Rect(0, 0, 16, 16), {8, 8}),
              resize(Corner::bottomTrailing));
}

TEST(RegionInitialSelection, FitsTheFoundRectangleOrCentresTheDefaultOnThePointer) {
    // The main screen, 1440 × 900, with a 25-point menu bar on top; and one above it.
    const Rect frame(0, 0, 1440, 900), visible(0, 0, 1440, 875);
    const Rect upperFrame(-200, 900, 1920, 1080), upperVisible(-200, 900, 1920, 1055);
    struct Case {
        const char* name;
        Rect frame;
        Rect visible;
        Point pointer;
        std::optional<Rect> fitting;
        Rect selection;
    };
    const std::vector<Case> cases = {
        {"paragraph",
         frame,
         visible,
         {300, 500},
         Rect(200, 450, 400, 120),
         Rect(200, 330, 400, 120)},
        {"clipped by the menu bar",
         frame,
         visible,
         {300, 860},
         Rect(200, 800, 400, 100),
         Rect(200, 25, 400, 75)},
        {"40 high after clipping",
         frame,
         visible,
         {300, 860},
         Rect(200, 835, 400, 100),
         Rect(200, 25, 400, 40)},
        {"39 high after clipping",
         frame,
         visible,
         {720, 450},
         Rect(200, 836, 400, 100),
         Rect(540, 370, 360, 160)},
        {"30 points high",
         frame,
         visible,
         {720, 450},
         Rect(200, 435, 400, 30),
         Rect(540, 370, 360, 160)},
        {"no rectangle", frame, visible, {720, 450}, std::nullopt, Rect(540, 370, 360, 160)},
        {"off screen",
         frame,
         visible,
         {720, 450},
         Rect(2000, 100, 400, 400),
         Rect(540, 370, 360, 160)},
        {"20 from the bottom", frame, visible, {720, 20}, std::nullopt, Rect(540, 680, 360, 160)},
        {"top-left corner", frame, visible, {5, 895}, std::nullopt, Rect(8, 8, 360, 160)},
        {"right edge", frame, visible, {1439, 450}, std::nullopt, Rect(1072, 370, 360, 160)},
        {"upper screen",
         upperFrame,
         upperVisible,
         {0, 1700},
         std::nullopt,
         Rect(20, 200, 360, 160)},
        {"upper screen paragraph",
         upperFrame,
         upperVisible,
         {0, 1700},
         Rect(0, 1700, 300, 100),
         Rect(200, 180, 300, 100)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegionSelector::initialSelection(c.frame, c.visible, c.pointer, c.fitting),
                  c.selection)
            << c.name;
    }
}

}  // namespace
}  // namespace tralune
