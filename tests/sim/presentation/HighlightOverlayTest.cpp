#include <gtest/gtest.h>

#include <memory>

#include "core/presentation/HighlightOverlay.h"
#include "core/runtime/VirtualMainQueue.h"
#include "platform/sim/SimPanels.h"

namespace tralune {
namespace {

using sim::SimPanelRecord;

class HighlightOverlayTest : public ::testing::Test {
protected:
    std::shared_ptr<SimPanelRecord> outline() const {
        return panels.last(SimPanelRecord::Kind::outline);
    }
    VirtualMainQueue queue;
    sim::SimPanels panels{queue};
    HighlightOverlay overlay{panels};
};

TEST_F(HighlightOverlayTest, OutlinesTheRectangleGrownByFourPoints) {
    EXPECT_TRUE(panels.records().empty());
    overlay.show(Rect(100, 600, 400, 60));
    ASSERT_TRUE(outline());
    EXPECT_EQ(overlay.rect(), Rect(100, 600, 400, 60));
    const auto& config = outline()->configuration;
    EXPECT_EQ(config, PanelConfiguration::outline());
    EXPECT_EQ(config.level, 3);
    EXPECT_TRUE(config.ignoresMouseEvents);
    EXPECT_FALSE(config.hasShadow);
    EXPECT_FALSE(config.canBecomeKey());
    EXPECT_EQ(outline()->frame, Rect(96, 596, 408, 68));
    EXPECT_TRUE(outline()->lastFrameRedisplayed);
    ASSERT_TRUE(outline()->outline);
    const OutlineShape& shape = *outline()->outline;
    EXPECT_EQ(shape.layerFrame, Rect(0, 0, 408, 68));
    EXPECT_EQ(shape.path, Rect(1, 1, 406, 66));
    EXPECT_DOUBLE_EQ(shape.cornerRadius, 5);
    EXPECT_DOUBLE_EQ(shape.fillAccentAlpha, 0.06);
    EXPECT_DOUBLE_EQ(shape.lineWidth, 1.5);
    EXPECT_EQ(outline()->lastFadeDuration, seconds(0.12));
    EXPECT_FALSE(outline()->lastTiming);
    EXPECT_TRUE(outline()->visible);
}

TEST_F(HighlightOverlayTest, ShowingAgainMovesAtOnceWithoutFadingOut) {
    overlay.show(Rect(100, 600, 400, 60));
    queue.advance(seconds(0.2));
    overlay.show(Rect(10, 20, 30, 40));
    EXPECT_EQ(panels.records().size(), 1u);
    EXPECT_EQ(outline()->frame, Rect(6, 16, 38, 48));
    EXPECT_EQ(outline()->outline->path, Rect(1, 1, 36, 46));
    EXPECT_EQ(outline()->fadeOuts, 0);
    EXPECT_DOUBLE_EQ(panels.alpha(*outline()), 1);
}

TEST_F(HighlightOverlayTest, HideFadesOutAndOrdersOut) {
    overlay.hide();  // never shown: nothing
    EXPECT_TRUE(panels.records().empty());
    overlay.show(Rect(100, 600, 400, 60));
    overlay.hide();
    EXPECT_FALSE(overlay.rect());
    EXPECT_EQ(outline()->fadeOuts, 1);
    EXPECT_EQ(outline()->lastFadeDuration, seconds(0.12));
    queue.advance(seconds(0.12));
    EXPECT_FALSE(outline()->visible);
    // Hidden already: no second fade.
    overlay.hide();
    EXPECT_EQ(outline()->fadeOuts, 1);
}

TEST_F(HighlightOverlayTest, ShowingDuringTheFadeOutKeepsTheOutline) {
    overlay.show(Rect(100, 600, 400, 60));
    overlay.hide();
    queue.advance(seconds(0.05));
    overlay.show(Rect(100, 500, 400, 60));
    queue.advance(seconds(0.05));
    overlay.hide();
    queue.advance(seconds(0.05));  // the first fade's end: a later hide is under way
    EXPECT_TRUE(outline()->visible);
    queue.advance(seconds(0.07));
    EXPECT_FALSE(outline()->visible);
    EXPECT_EQ(outline()->orderOuts, 1);

    overlay.show(Rect(1, 1, 1, 1));
    overlay.hide();
    overlay.show(Rect(2, 2, 2, 2));
    queue.advance(seconds(1));
    EXPECT_TRUE(outline()->visible);
    EXPECT_EQ(overlay.rect(), Rect(2, 2, 2, 2));
}

TEST(HighlightOverlayLifetime, AnOverlayGoneBeforeTheFadeEndsStillOrdersItsPanelOut) {
    VirtualMainQueue queue;
    sim::SimPanels panels{queue};
    auto overlay = std::make_unique<HighlightOverlay>(panels);
    overlay->show(Rect(100, 600, 400, 60));
    overlay->hide();
    overlay.reset();
    const auto record = panels.last(SimPanelRecord::Kind::outline);
    EXPECT_TRUE(record->visible);
    queue.advance(seconds(0.12));
    EXPECT_FALSE(record->visible);
    EXPECT_TRUE(record->released);
}

}  // namespace
}  // namespace tralune
