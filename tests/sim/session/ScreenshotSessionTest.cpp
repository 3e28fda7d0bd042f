// Screenshot sessions, the region selector's actions, the permission poll and image sessions.
#include "ControllerHarness.h"

namespace tralune::testing {
namespace {

using Phase = PopupModel::Phase;
using State = RegionModel::State;

class ScreenshotSessions : public ControllerHarness {
protected:
    void shoot(Point at) {
        input.setPointer(at);
        controller->screenshotRequested(at);
        main.runUntilIdle();
    }
    bool key(keys::KeyCode code) {
        const bool consumed = controller->keyPressed({code, false});
        main.runUntilIdle();
        return consumed;
    }
    State state() { return controller->region().model().state.get(); }
    // A selection confirmed and captured; the popup then shows the image session.
    void captureArea() {
        shoot(onParagraph(1));
        ASSERT_TRUE(controller->region().panel());
        EXPECT_TRUE(key(keys::returnKey));
    }
    std::size_t thumbnailFiles() {
        std::size_t count = 0;
        if (std::filesystem::exists(history->thumbnails()))
            for ([[maybe_unused]] auto& e :
                 std::filesystem::directory_iterator(history->thumbnails()))
                ++count;
        return count;
    }
    Rect paragraphBounds(int line) {
        auto result = textCapture.capture(onParagraph(line), desktop.context());
        return result.capturedText()->bounds;
    }
};

TEST_F(ScreenshotSessions, OverOwnWindowsOrThePopupTheSelectorOpensUnfittedWithoutACapture) {
    auto& c = make();
    const auto unfitted = [&](Point at) {
        const auto screen = *screens.containing(at);
        return RegionSelector::initialSelection(screen.frame, screen.visibleFrame, at,
                                                std::nullopt);
    };

    desktop.resetCounts();
    shoot(onOwnWindow());
    ASSERT_TRUE(c.region().panel());
    EXPECT_EQ(desktop.counts().hitTests, 0);
    EXPECT_EQ(c.region().model().rect.get(), unfitted(onOwnWindow()));
    EXPECT_TRUE(key(keys::escape));

    press(onParagraph(0));
    ASSERT_TRUE(c.popup().isVisible());
    const Rect frame = *c.popup().panelFrame();
    const Point onPopup{frame.minX() + 2, frame.minY() + 2};
    desktop.resetCounts();
    shoot(onPopup);
    EXPECT_FALSE(c.popup().isVisible());
    EXPECT_FALSE(c.hasSession());
    ASSERT_TRUE(c.region().panel());
    EXPECT_EQ(desktop.counts().hitTests, 0);
    EXPECT_EQ(c.region().model().rect.get(), unfitted(onPopup));
}

TEST_F(ScreenshotSessions, OverAParagraphOrAnImageTheSelectionIsFittedToIt) {
    auto& c = make();
    shoot(onPicture());
    ASSERT_TRUE(c.region().panel());
    EXPECT_EQ(c.region().selectionOnScreen(), std::optional<Rect>(Rect(110, 280, 300, 200)));
    EXPECT_EQ(state(), State::selecting());
    EXPECT_TRUE(key(keys::escape));

    // A paragraph of three lines, 60 points high.
    desktop.setText("doc", std::u16string(250, u'w'));
    shoot(onParagraph(0));
    ASSERT_TRUE(c.region().panel());
    EXPECT_EQ(c.region().selectionOnScreen(), std::optional<Rect>(paragraphBounds(0)));
}

TEST_F(ScreenshotSessions, OverAnIgnoredPlaceNothingHappensAtAll) {
    auto& c = make();
    press(onParagraph(0));
    shoot(farAway());  // no window there
    EXPECT_FALSE(c.region().panel());
    EXPECT_TRUE(c.popup().isVisible());
    EXPECT_TRUE(c.hasSession());
}

TEST_F(ScreenshotSessions, WithoutPermissionThePopupClosesAndTheGuidanceOpens) {
    auto& c = make();
    int guidance = 0;
    c.requestScreenRecording = [&] { ++guidance; };
    press(onParagraph(0));
    permission.setGranted(false);
    shoot(onParagraph(1));
    EXPECT_EQ(guidance, 1);
    EXPECT_FALSE(c.popup().isVisible());
    EXPECT_FALSE(c.region().panel());
}

TEST_F(ScreenshotSessions, AConfirmedAreaBecomesAnImageSessionAndASecondReturnDoesNothing) {
    auto& c = make();
    shoot(onParagraph(1));
    const Rect area = *c.region().selectionOnScreen();
    // Return is handled before the capture's result arrives: the second one is ignored.
    EXPECT_TRUE(c.keyPressed({keys::returnKey, false}));
    EXPECT_EQ(state(), State::capturing());
    EXPECT_TRUE(c.keyPressed({keys::keypadEnter, false}));
    main.runUntilIdle();

    EXPECT_EQ(framework.captureCount(), 1);
    EXPECT_FALSE(c.region().panel());
    ASSERT_TRUE(c.popup().isVisible());
    EXPECT_TRUE(model().isImage.get());
    EXPECT_EQ(c.popup().anchor(), area);
    EXPECT_EQ(model().phase.get(), Phase::loading(3));
    ASSERT_EQ(translator.requests.size(), 1u);
    EXPECT_TRUE(translator.last().input.isImage());
    EXPECT_EQ(translator.last().target.code, "en");  // the first target: no source known yet
}

TEST_F(ScreenshotSessions, CaptureFailuresKeepTheOverlayInTheMatchingState) {
    auto& c = make();
    framework.setCaptureError("The display went away");
    captureArea();
    EXPECT_TRUE(c.region().panel());
    EXPECT_EQ(state().kind(), State::Kind::failed);
    EXPECT_FALSE(c.popup().isVisible());

    // Confirming again from a failure is allowed.
    framework.setCaptureError(std::nullopt);
    framework.setRefusesListing(true);
    EXPECT_TRUE(key(keys::returnKey));
    EXPECT_EQ(state(), State::needsRelaunch());
    EXPECT_TRUE(key(keys::returnKey));  // nothing to confirm in needsRelaunch
    EXPECT_EQ(framework.captureCount(), 1);
}

TEST_F(ScreenshotSessions, ThePermissionPollTurnsBackToSelectingAndStops) {
    auto& c = make();
    shoot(onParagraph(1));
    permission.setGranted(false);
    EXPECT_TRUE(key(keys::returnKey));
    ASSERT_EQ(state(), State::needsPermission());
    EXPECT_TRUE(c.permissionPollRunning());

    main.advance(seconds(1));
    EXPECT_EQ(state(), State::needsPermission());
    permission.setGranted(true);
    main.advance(seconds(1));
    EXPECT_EQ(state(), State::selecting());
    main.advance(seconds(1));
    EXPECT_FALSE(c.permissionPollRunning());
}

TEST_F(ScreenshotSessions, EscapeEndsTheSelectionAndThePoll) {
    auto& c = make();
    shoot(onParagraph(1));
    permission.setGranted(false);
    EXPECT_TRUE(key(keys::returnKey));
    ASSERT_TRUE(c.permissionPollRunning());
    EXPECT_TRUE(key(keys::escape));
    EXPECT_FALSE(c.region().panel());
    EXPECT_FALSE(c.permissionPollRunning());
}

TEST_F(ScreenshotSessions, ACaptureFinishingAfterTheUserCancelledIsDropped) {
    auto& c = make();
    shoot(onParagraph(1));
    EXPECT_TRUE(c.keyPressed({keys::returnKey, false}));  // its result is on its way
    EXPECT_TRUE(c.keyPressed({keys::escape, false}));
    main.runUntilIdle();
    EXPECT_TRUE(translator.requests.empty());
    EXPECT_FALSE(c.popup().isVisible());

    // A newer selection that is capturing too when the older result arrives takes only its own.
    shoot(onParagraph(1));
    EXPECT_TRUE(c.keyPressed({keys::returnKey, false}));
    EXPECT_TRUE(c.keyPressed({keys::escape, false}));
    c.screenshotRequested(onOwnWindow());  // opens at once, no capture to wait for
    ASSERT_TRUE(c.region().panel());
    const Rect newer = *c.region().selectionOnScreen();
    EXPECT_TRUE(c.keyPressed({keys::returnKey, false}));
    main.runUntilIdle();

    ASSERT_EQ(translator.requests.size(), 1u);
    EXPECT_EQ(c.popup().anchor(), newer);
    EXPECT_FALSE(c.region().panel());
}

TEST_F(ScreenshotSessions, ImageTranslationsSendTheTranscriptionAfterwardsAndWriteOneThumbnail) {
    auto& c = make();
    captureArea();
    main.runUntilIdle();
    translator.last().writer.yield(TranslationEvent::transcription("Bonjour le monde"));
    main.runUntilIdle();
    EXPECT_EQ(model().sourceBadge.get(), std::optional<std::string>("FR"));
    stream({"Hello world"});

    auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source, "Bonjour le monde");
    EXPECT_EQ(records[0].sourceLanguage, std::optional<std::string>("fr"));
    ASSERT_TRUE(records[0].thumbnail);
    EXPECT_EQ(thumbnailFiles(), 1u);

    // Tab: the transcription is sent as text, and the thumbnail is reused.
    input.setPointer(Point{c.popup().anchor().midX(), c.popup().anchor().midY()});
    EXPECT_TRUE(c.keyPressed({keys::tab, false}));
    main.runUntilIdle();
    ASSERT_EQ(translator.requests.size(), 2u);
    EXPECT_FALSE(translator.last().input.isImage());
    EXPECT_EQ(translator.last().input.textValue(), "Bonjour le monde");
    stream({"こんにちは世界"});
    records = stored();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].thumbnail, records[0].thumbnail);
    EXPECT_EQ(thumbnailFiles(), 1u);
}

TEST_F(ScreenshotSessions, AnImageWithoutTranscriptionIsNotRecorded) {
    make();
    captureArea();
    main.runUntilIdle();
    stream({"Hello"});
    EXPECT_EQ(model().text.get(), "Hello");
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(thumbnailFiles(), 0u);
}

TEST_F(ScreenshotSessions, ARecordWaitingForItsThumbnailKeepsItsOwnSessionsValues) {
    auto& c = make();
    captureArea();
    main.runUntilIdle();
    translator.last().writer.yield(TranslationEvent::transcription("Bonjour le monde"));
    translator.delta("Hello world");
    historyQueue->holding = true;  // the thumbnail write waits
    translator.finish();
    main.runUntilIdle();

    // Meanwhile the popup is dismissed and a text session begins.
    c.dismissPopup("dismissed");
    press(onParagraph(0));
    ASSERT_TRUE(c.session());
    const auto textSession = c.session()->id;
    historyQueue->release();
    main.runUntilIdle();

    ASSERT_TRUE(c.session());
    EXPECT_EQ(c.session()->id, textSession);
    EXPECT_FALSE(c.session()->thumbnailName);
    const auto records = stored();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].source, "Bonjour le monde");
    EXPECT_EQ(records[0].translation, "Hello world");
    EXPECT_TRUE(records[0].thumbnail);
    EXPECT_EQ(records[0].app, std::nullopt);
}

TEST_F(ScreenshotSessions, ImagePopupsNeverCloseOnPointerMoves) {
    auto& c = make();
    captureArea();
    main.runUntilIdle();
    moveTo(farAway());
    main.advance(seconds(2));
    EXPECT_TRUE(c.popup().isVisible());
}

TEST_F(ScreenshotSessions, TheOverlaysPermissionActionEndsTheSelectionAndOpensTheGuidance) {
    auto& c = make();
    int guidance = 0;
    c.requestScreenRecording = [&] { ++guidance; };
    shoot(onParagraph(1));
    permission.setGranted(false);
    EXPECT_TRUE(key(keys::returnKey));
    ASSERT_EQ(state(), State::needsPermission());
    c.region().model().onRequestPermission();
    EXPECT_FALSE(c.region().panel());
    EXPECT_FALSE(c.permissionPollRunning());
    EXPECT_EQ(guidance, 1);
}

TEST_F(ScreenshotSessions, AHoldOverAnImageOutlinesItAndSuggestsTheScreenshotShortcut) {
    auto& c = make();
    hold(onPicture());
    ASSERT_TRUE(c.popup().isVisible());
    EXPECT_EQ(c.highlight().rect(), std::optional<Rect>(Rect(110, 280, 300, 200)));
    EXPECT_EQ(model().phase.get().kind(), Phase::Kind::notice);
    EXPECT_TRUE(translator.requests.empty());
}

}  // namespace
}  // namespace tralune::testing
