// Following the pointer: recapture during a hold, closing a text popup the pointer has left,
// and clicks while a system prompt is on screen.
#include "ControllerHarness.h"

#include "core/session/SystemPrompt.h"

namespace tralune::testing {
namespace {

class PointerTracking : public ControllerHarness {
protected:
    void holdMove(Point to) {
        input.setPointer(to);
        controller->holdMoved(to);
        main.runUntilIdle();
    }
};

TEST_F(PointerTracking, MovesWithinTheOutlineCauseNoRecapture) {
    auto& c = make();
    hold(onParagraph(0));
    desktop.resetCounts();
    holdMove(onParagraph(0, 30));
    main.advance(seconds(1));
    EXPECT_EQ(desktop.counts().hitTests, 0);
    EXPECT_EQ(c.generation(), 1);
}

TEST_F(PointerTracking, RestingOnAnotherParagraphForTwoTenthsShowsIt) {
    auto& c = make();
    hold(onParagraph(0));
    holdMove(onNote(10));
    main.advance(milliseconds(150));
    holdMove(onNote(12));  // still moving: the countdown starts again
    main.advance(milliseconds(199));
    EXPECT_EQ(c.generation(), 1);
    main.advance(milliseconds(1));
    EXPECT_EQ(c.generation(), 2);
    ASSERT_EQ(translator.requests.size(), 2u);
    EXPECT_EQ(translator.last().input.textValue(), "Bonjour le monde, ceci est une note.");
    ASSERT_TRUE(c.highlight().rect());
    EXPECT_TRUE(c.highlight().rect()->contains(onNote(12)));

    // Releasing removes the outline and keeps the popup.
    c.holdEnded();
    main.advance(seconds(1));
    EXPECT_FALSE(c.highlight().rect());
    EXPECT_TRUE(c.popup().isVisible());
}

TEST_F(PointerTracking, ReleasingBeforeTheRecaptureCancelsIt) {
    auto& c = make();
    hold(onParagraph(0));
    holdMove(onNote());
    c.holdEnded();
    main.advance(seconds(1));
    EXPECT_EQ(c.generation(), 1);
}

TEST_F(PointerTracking, ATextPopupClosesFourTenthsAfterThePointerLeavesItsZone) {
    auto& c = make();
    press(onParagraph(0));
    // The zone is the panel, the anchor and the paragraph, grown by 72 points.
    const Rect paragraph = c.popup().paragraph();
    moveTo(Point{paragraph.maxX() + 71, paragraph.midY()});
    EXPECT_FALSE(c.leaveCountdownRunning());
    moveTo(farAway());
    main.advance(milliseconds(200));
    moveTo(Point{farAway().x - 5, farAway().y});  // further moves do not restart it
    main.advance(milliseconds(199));
    EXPECT_TRUE(c.popup().isVisible());
    main.advance(milliseconds(1));
    EXPECT_FALSE(c.popup().isVisible());
    EXPECT_EQ(log->lines.back(), "popup closed: pointer left");
}

TEST_F(PointerTracking, ATextPopupStaysWhenThePointerComesBackInTime) {
    auto& c = make();
    press(onParagraph(0));
    moveTo(farAway());
    main.advance(milliseconds(300));
    moveTo(onParagraph(0));
    main.advance(seconds(2));
    EXPECT_TRUE(c.popup().isVisible());
    EXPECT_FALSE(c.leaveCountdownRunning());
}

TEST_F(PointerTracking, TheZonesFarEdgeIsOutside) {
    auto& c = make();
    press(onParagraph(0));
    Rect zone = c.popup().anchor().unite(c.popup().paragraph()).unite(*c.popup().panelFrame());
    zone = zone.insetBy(-72, -72);
    moveTo(Point{zone.maxX(), zone.midY()});
    EXPECT_TRUE(c.leaveCountdownRunning());
    moveTo(Point{zone.minX(), zone.midY()});
    EXPECT_FALSE(c.leaveCountdownRunning());
}

TEST_F(PointerTracking, APointerThatLeavesWhileTheKeysAreHeldDoesNotClose) {
    auto& c = make();
    press(onParagraph(0));
    moveTo(farAway());
    c.holdStarted(farAway());  // a hold over nothing
    main.advance(seconds(1));
    EXPECT_TRUE(c.popup().isVisible());
}

// A window at the modal-panel level; owner 20 is listed with the given policy, 30 is unknown.
struct PromptCase {
    const char* name;
    WindowInfo window;
    std::optional<ActivationPolicy> ownerPolicy;
    bool showing;
};

class FixedWindows final : public WindowList, public RunningApplications {
public:
    std::vector<WindowInfo> onScreenWindows() override { return windows; }
    std::optional<RunningApplication> application(ProcessID pid) override {
        if (pid != 20 || !policy) return std::nullopt;
        return RunningApplication{20, "com.example.agent", "Agent", *policy};
    }
    ProcessID currentProcessID() override { return 1; }
    std::vector<WindowInfo> windows;
    std::optional<ActivationPolicy> policy;
};

TEST(SystemPrompt, IsAModalPanelOfAnotherProcessThatIsNoOrdinaryApplication) {
    const Rect bounds(500, 300, 400, 200);
    const PromptCase cases[] = {
        {"agent", {kModalPanelWindowLevel, bounds, 20}, ActivationPolicy::accessory, true},
        {"unlisted", {kModalPanelWindowLevel, bounds, 30}, std::nullopt, true},
        {"regular app", {kModalPanelWindowLevel, bounds, 20}, ActivationPolicy::regular, false},
        {"own window", {kModalPanelWindowLevel, bounds, 1}, std::nullopt, false},
        {"other level", {0, bounds, 30}, std::nullopt, false},
        {"no layer", {std::nullopt, bounds, 30}, std::nullopt, false},
        {"no owner", {kModalPanelWindowLevel, bounds, std::nullopt}, std::nullopt, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        FixedWindows desktop;
        desktop.windows = {WindowInfo{0, bounds, 20}, k.window};
        desktop.policy = k.ownerPolicy;
        EXPECT_EQ(systemPromptShowing(desktop, desktop), k.showing);
    }
}

TEST_F(PointerTracking, AClickOutsideDoesNotCloseWhileASystemPromptShows) {
    auto& c = make();
    press(onParagraph(0));
    {
        std::lock_guard lock(desktop.model().mutex);
        desktop.model().windows.insert(
            desktop.model().windows.begin(),
            sim::SimWindow{WindowInfo{kModalPanelWindowLevel, Rect(500, 300, 400, 200), 77}});
    }
    ASSERT_TRUE(c.systemPromptShowing());
    c.mouseDown(farAway());
    EXPECT_TRUE(c.popup().isVisible());
}

}  // namespace
}  // namespace tralune::testing
