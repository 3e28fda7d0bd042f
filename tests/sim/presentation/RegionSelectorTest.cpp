#include <gtest/gtest.h>

#include <memory>

#include "core/capture/RegionSelector.h"
#include "core/runtime/VirtualMainQueue.h"
#include "platform/sim/SimPanels.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimScreens.h"

namespace tralune {
namespace {

using sim::SimPanelRecord;
using State = RegionModel::State;

// The main screen, 1440 × 900 under a 25-point menu bar, and a second one above it.
class RegionSelectorTest : public ::testing::Test {
protected:
    const Screen main{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 2, 1u};
    const Screen upper{Rect(-200, 900, 1920, 1080), Rect(-200, 900, 1920, 1055), 1, 2u};
    VirtualMainQueue queue;
    sim::SimScreens screens{{main, upper}};
    sim::SimScreenRecordingPermission permission{true};
    sim::SimPanels panels{queue};
    RegionSelector selector{screens, permission, panels};

    std::shared_ptr<SimPanelRecord> overlay() const {
        return panels.last(SimPanelRecord::Kind::regionOverlay);
    }
};

TEST_F(RegionSelectorTest, ShowsAKeyOverlayOverTheWholeScreenUnderThePointer) {
    selector.begin({0, 1700}, Rect(0, 1700, 300, 100));
    ASSERT_TRUE(selector.isShowing());
    ASSERT_TRUE(selector.screen());
    EXPECT_EQ(*selector.screen(), upper);
    EXPECT_EQ(selector.model().bounds(), (Size{1920, 1080}));
    EXPECT_EQ(selector.model().rect(), Rect(200, 180, 300, 100));
    EXPECT_EQ(selector.model().state(), State::selecting());
    EXPECT_EQ(selector.selectionOnScreen(), Rect(0, 1700, 300, 100));

    const auto record = overlay();
    ASSERT_TRUE(record);
    EXPECT_EQ(panels.regionModel(), &selector.model());
    EXPECT_EQ(record->configuration, PanelConfiguration::regionOverlay());
    EXPECT_EQ(record->configuration.level, 101);
    EXPECT_EQ(record->frame, upper.frame);
    EXPECT_FALSE(record->lastFrameRedisplayed);
    EXPECT_TRUE(record->visible);
    EXPECT_TRUE(record->key);
    EXPECT_EQ(record->lastFadeDuration, seconds(0.15));
    EXPECT_EQ(record->cursorDepth, 1);
    EXPECT_DOUBLE_EQ(panels.alpha(*record), 0);
    queue.advance(seconds(0.15));
    EXPECT_DOUBLE_EQ(panels.alpha(*record), 1);
}

TEST_F(RegionSelectorTest, ASecondBeginWhileShownIsIgnored) {
    selector.begin({720, 450}, std::nullopt);
    selector.model().rect = Rect(10, 10, 100, 100);
    selector.begin({0, 1700}, std::nullopt);
    EXPECT_EQ(panels.records().size(), 1u);
    EXPECT_EQ(*selector.screen(), main);
    EXPECT_EQ(selector.model().rect(), Rect(10, 10, 100, 100));
}

TEST_F(RegionSelectorTest, EndFadesOutOverATenthAndOrdersOut) {
    selector.begin({720, 450}, std::nullopt);
    const auto record = overlay();
    queue.advance(seconds(0.15));
    selector.end();
    EXPECT_FALSE(selector.isShowing());
    EXPECT_EQ(selector.panel(), nullptr);
    EXPECT_EQ(record->cursorDepth, 0);
    EXPECT_EQ(record->fadeOuts, 1);
    EXPECT_EQ(record->lastFadeDuration, seconds(0.1));
    EXPECT_TRUE(record->visible);
    queue.advance(seconds(0.1));
    EXPECT_FALSE(record->visible);
    EXPECT_EQ(record->orderOuts, 1);
    EXPECT_TRUE(record->released);

    // Ending again does nothing; the screen of the last overlay stays known.
    selector.end();
    EXPECT_EQ(record->fadeOuts, 1);
    EXPECT_EQ(*selector.screen(), main);
    EXPECT_EQ(selector.selectionOnScreen(), Rect(540, 370, 360, 160));
}

TEST_F(RegionSelectorTest, ANewOverlayDuringTheFadeOutIsNotOrderedOutByIt) {
    selector.begin({720, 450}, std::nullopt);
    selector.end();
    queue.advance(seconds(0.05));
    selector.begin({720, 450}, std::nullopt);
    queue.advance(seconds(0.2));
    ASSERT_EQ(panels.records().size(), 2u);
    EXPECT_FALSE(panels.records()[0]->visible);
    EXPECT_TRUE(overlay()->visible);
    EXPECT_TRUE(selector.isShowing());
}

TEST_F(RegionSelectorTest, ASelectorGoneWhileShowingTakesItsOverlayAlong) {
    auto owned = std::make_unique<RegionSelector>(screens, permission, panels);
    owned->begin({720, 450}, std::nullopt);
    owned.reset();
    EXPECT_FALSE(overlay()->visible);
    EXPECT_EQ(overlay()->cursorDepth, 0);
    EXPECT_TRUE(overlay()->released);
}

TEST_F(RegionSelectorTest, WithoutPermissionTheOverlayAsksForIt) {
    permission.setGranted(false);
    selector.begin({720, 450}, std::nullopt);
    EXPECT_EQ(selector.model().state(), State::needsPermission());
    EXPECT_FALSE(selector.model().canConfirm());
    // A later overlay with the permission starts selecting again.
    selector.end();
    permission.setGranted(true);
    selector.model().state = State::failed("x");
    selector.begin({720, 450}, std::nullopt);
    EXPECT_EQ(selector.model().state(), State::selecting());
}

TEST_F(RegionSelectorTest, NoScreenShowsNothing) {
    screens.setScreens({});
    selector.begin({720, 450}, std::nullopt);
    EXPECT_FALSE(selector.isShowing());
    EXPECT_FALSE(selector.screen());
    EXPECT_FALSE(selector.selectionOnScreen());
    EXPECT_TRUE(panels.records().empty());
}

TEST_F(RegionSelectorTest, APointerOutsideEveryScreenUsesTheMainScreen) {
    // The main screen's top and right edges are outside it (half-open).
    for (Point pointer : {Point{5000, 5000}, Point{1440, 100}, Point{100, 900 + 1080}}) {
        selector.begin(pointer, std::nullopt);
        EXPECT_EQ(*selector.screen(), main) << pointer.x << "," << pointer.y;
        selector.end();
    }
    selector.begin({100, 900}, std::nullopt);
    EXPECT_EQ(*selector.screen(), upper);
}

TEST_F(RegionSelectorTest, ConvertsTheSelectionBackToGlobalCoordinates) {
    selector.begin({0, 1700}, std::nullopt);
    selector.model().rect = Rect(0, 0, 100, 50);
    EXPECT_EQ(selector.selectionOnScreen(), Rect(-200, 1930, 100, 50));
    selector.model().rect = Rect(1820, 1030, 100, 50);
    EXPECT_EQ(selector.selectionOnScreen(), Rect(1620, 900, 100, 50));
}

}  // namespace
}  // namespace tralune
