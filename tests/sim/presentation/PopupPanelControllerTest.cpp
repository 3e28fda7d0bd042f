#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/presentation/PopupPanelController.h"
#include "core/runtime/VirtualMainQueue.h"
#include "platform/sim/SimPanels.h"
#include "platform/sim/SimScreens.h"

namespace tralune {
namespace {

using sim::SimPanelRecord;
using Side = PopupPanelController::Side;

// The main screen, 1440 × 900 under a menu bar, and a second screen to its right.
class PopupPanelControllerTest : public ::testing::Test {
protected:
    PopupPanelControllerTest() {
        controller.onVisibilityChange = [this](bool visible) { visibility.push_back(visible); };
    }

    std::shared_ptr<SimPanelRecord> popup() const {
        return panels.last(SimPanelRecord::Kind::popup);
    }
    // What the view does when its content is laid out.
    void report(double width, double height) { controller.model().onSizeChange({width, height}); }

    const Screen main{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 2, 1u};
    const Screen right{Rect(1440, 0, 1920, 1080), Rect(1440, 0, 1920, 1050), 1, 2u};
    VirtualMainQueue queue;
    sim::SimScreens screens{{main, right}};
    sim::SimPanels panels{queue};
    PopupPanelController controller{screens, panels};
    std::vector<bool> visibility;
    // A paragraph in the top half of the main screen.
    const Rect paragraph{100, 600, 400, 60};
};

TEST_F(PopupPanelControllerTest, StartsHiddenWithoutAPanel) {
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(controller.side(), Side::below);
    EXPECT_DOUBLE_EQ(controller.pinnedEdge(), 0);
    EXPECT_DOUBLE_EQ(controller.maxHeight(), 600);
    EXPECT_EQ(controller.visibleFrame(), Rect());
    EXPECT_FALSE(controller.panelFrame());
    EXPECT_TRUE(panels.records().empty());
}

TEST_F(PopupPanelControllerTest, ShowPlacesTheProvisionalFrameAndFadesIn) {
    controller.show(paragraph, {150, 620});
    ASSERT_TRUE(popup());
    EXPECT_EQ(panels.popupModel(), &controller.model());
    EXPECT_EQ(popup()->configuration, PanelConfiguration::popup());
    EXPECT_EQ(popup()->configuration.level, 101);
    EXPECT_TRUE(popup()->configuration.hasShadow);
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(visibility, std::vector<bool>{true});
    EXPECT_EQ(controller.visibleFrame(), main.visibleFrame);
    EXPECT_EQ(controller.anchor(), paragraph);
    EXPECT_EQ(controller.paragraph(), paragraph);
    EXPECT_EQ(controller.side(), Side::below);
    EXPECT_DOUBLE_EQ(controller.pinnedEdge(), 592);
    EXPECT_DOUBLE_EQ(controller.maxHeight(), 525);
    EXPECT_DOUBLE_EQ(controller.model().width(), 400);
    EXPECT_DOUBLE_EQ(controller.model().maxBodyHeight(), 445);
    EXPECT_EQ(popup()->frame, Rect(100, 496, 400, 96));
    EXPECT_FALSE(popup()->lastFrameRedisplayed);
    EXPECT_EQ(popup()->fadeIns, 1);
    EXPECT_EQ(popup()->lastFadeDuration, seconds(0.16));
    EXPECT_EQ(popup()->lastTiming, (CubicTiming{{0.25, 1.0}, {0.5, 1.0}}));
    queue.advance(seconds(0.08));
    EXPECT_DOUBLE_EQ(panels.alpha(*popup()), 0.5);
    queue.advance(seconds(0.08));
    EXPECT_DOUBLE_EQ(panels.alpha(*popup()), 1);
}

TEST_F(PopupPanelControllerTest, ShowingAgainWhileVisibleOnlyMoves) {
    controller.show(paragraph, {150, 620});
    queue.advance(seconds(0.2));
    controller.show(Rect(100, 100, 300, 40), {150, 110});
    EXPECT_EQ(panels.records().size(), 1u);
    EXPECT_EQ(popup()->fadeIns, 1);
    EXPECT_EQ(visibility, std::vector<bool>{true});
    EXPECT_EQ(controller.side(), Side::above);
    EXPECT_EQ(popup()->frame, Rect(100, 148, 320, 96));
}

TEST_F(PopupPanelControllerTest, FitsTheContentGrowingAwayFromTheParagraph) {
    controller.show(paragraph, {150, 620});
    struct Step {
        Size reported;
        Rect frame;
        int frameChanges;  // including the provisional frame
    };
    const std::vector<Step> steps = {
        {{400, 150.2}, Rect(100, 441, 400, 151), 2},  // rounded up, top edge stays at 592
        {{400, 150.6}, Rect(100, 441, 400, 151), 2},  // within half a point: no resize
        {{400.4, 151}, Rect(100, 441, 400, 151), 2},
        {{400, 0}, Rect(100, 441, 400, 151), 2},      // not laid out yet
        {{400.6, 151}, Rect(100, 441, 401, 151), 3},  // wider by more than half a point
        {{400, 900}, Rect(100, 67, 400, 525), 4},     // taller than allowed: held at maxHeight
    };
    for (const auto& step : steps) {
        report(step.reported.width, step.reported.height);
        EXPECT_EQ(popup()->frame, step.frame) << step.reported.height;
        EXPECT_EQ(popup()->frameChanges, step.frameChanges) << step.reported.height;
        EXPECT_TRUE(popup()->lastFrameRedisplayed);
    }

    // Above the paragraph the bottom edge stays.
    controller.show(Rect(100, 100, 400, 60), {150, 120});
    report(400, 200);
    EXPECT_EQ(popup()->frame, Rect(100, 168, 400, 200));
}

TEST_F(PopupPanelControllerTest, SizeReportsWhileHiddenAreIgnoredButRemembered) {
    report(400, 150);
    EXPECT_TRUE(panels.records().empty());
    // The content reports only changes: showing takes the last size at once.
    controller.show(paragraph, {150, 620});
    EXPECT_EQ(popup()->frame, Rect(100, 442, 400, 150));
    // Placed again elsewhere while visible: the same content keeps its height.
    controller.show(Rect(100, 100, 600, 60), {150, 120});
    EXPECT_EQ(popup()->frame, Rect(100, 168, 520, 150));
}

TEST_F(PopupPanelControllerTest, HideFadesOutThenOrdersOutAndResets) {
    controller.show(paragraph, {150, 620});
    auto& model = controller.model();
    model.text = "Hallo";
    model.fontSize = 17;
    queue.advance(seconds(0.2));

    controller.hide();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
    EXPECT_EQ(popup()->fadeOuts, 1);
    EXPECT_EQ(popup()->lastFadeDuration, seconds(0.12));
    queue.advance(seconds(0.11));
    EXPECT_TRUE(popup()->visible);
    EXPECT_EQ(model.text(), "Hallo");
    queue.advance(seconds(0.01));
    EXPECT_FALSE(popup()->visible);
    EXPECT_EQ(model.text(), "");
    EXPECT_DOUBLE_EQ(model.fontSize(), 17);
    EXPECT_DOUBLE_EQ(model.width(), 400);

    // The panel is reused.
    controller.show(paragraph, {150, 620});
    EXPECT_EQ(panels.records().size(), 1u);
    EXPECT_TRUE(popup()->visible);
}

TEST_F(PopupPanelControllerTest, ShowingDuringTheFadeOutKeepsThePopupAndItsModel) {
    controller.show(paragraph, {150, 620});
    controller.model().text = "Hallo";
    queue.advance(seconds(0.2));
    controller.hide();
    queue.advance(seconds(0.06));
    const double alpha = panels.alpha(*popup());
    EXPECT_DOUBLE_EQ(alpha, 0.5);
    controller.show(paragraph, {150, 620});
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(visibility, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(popup()->fadeIns, 2);
    EXPECT_DOUBLE_EQ(panels.alpha(*popup()), alpha);  // from where it was
    queue.advance(seconds(1));
    EXPECT_TRUE(popup()->visible);
    EXPECT_EQ(popup()->orderOuts, 0);
    EXPECT_EQ(controller.model().text(), "Hallo");
}

TEST_F(PopupPanelControllerTest, OnlyTheLatestFadeOutOrdersOut) {
    controller.show(paragraph, {150, 620});
    controller.model().text = "Hallo";
    controller.hide();
    queue.advance(seconds(0.05));
    controller.show(paragraph, {150, 620});
    queue.advance(seconds(0.05));
    controller.hide();
    // The first fade-out's end finds the popup hidden again, but a later hide is under way.
    queue.advance(seconds(0.05));
    EXPECT_TRUE(popup()->visible);
    EXPECT_EQ(controller.model().text(), "Hallo");
    queue.advance(seconds(0.07));
    EXPECT_FALSE(popup()->visible);
    EXPECT_EQ(popup()->orderOuts, 1);
    EXPECT_EQ(controller.model().text(), "");
}

TEST_F(PopupPanelControllerTest, HideWhenNotVisibleDoesNothing) {
    controller.hide();
    EXPECT_TRUE(visibility.empty());
    EXPECT_TRUE(panels.records().empty());
    controller.show(paragraph, {150, 620});
    controller.hide();
    controller.hide();
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
    EXPECT_EQ(popup()->fadeOuts, 1);
}

TEST_F(PopupPanelControllerTest, ChoosesTheScreenUnderThePointer) {
    struct Case {
        Point pointer;
        Rect visible;
    };
    const std::vector<Case> cases = {
        {{150, 620}, main.visibleFrame},
        {{1440, 620}, right.visibleFrame},  // the right screen's left edge is its own
        {{1439.5, 620}, main.visibleFrame},
        {{-300, 620}, main.visibleFrame},  // outside every screen: the main screen
        {{3360, 620}, main.visibleFrame},  // the right screen's right edge is outside it
        {{2000, 1080}, main.visibleFrame},
    };
    for (const auto& c : cases) {
        controller.show(Rect(c.pointer.x, c.pointer.y, 300, 40), c.pointer);
        EXPECT_EQ(controller.visibleFrame(), c.visible) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST_F(PopupPanelControllerTest, WithoutAnyScreenNothingIsShown) {
    screens.setScreens({});
    controller.show(paragraph, {150, 620});
    EXPECT_FALSE(controller.isVisible());
    EXPECT_TRUE(visibility.empty());
    EXPECT_TRUE(panels.records().empty());
}

TEST_F(PopupPanelControllerTest, AFadeEndingAfterTheControllerIsGoneIsHarmless) {
    auto owned = std::make_unique<PopupPanelController>(screens, panels);
    auto& model = owned->model();
    auto sizeReport = model.onSizeChange;
    owned->show(paragraph, {150, 620});
    owned->hide();
    owned.reset();
    queue.advance(seconds(1));
    EXPECT_FALSE(popup()->visible);
    EXPECT_TRUE(popup()->released);
    sizeReport({400, 100});  // a late report held by the view: dropped
}

}  // namespace
}  // namespace tralune
