// The keys, clicks and commands that steer an open popup.
#include "ControllerHarness.h"

namespace tralune::testing {
namespace {

using Phase = PopupModel::Phase;

class PopupKeys : public ControllerHarness {
protected:
    // A press over the English paragraph, streamed to the end, with the pointer left on it.
    void openTranslated(StringList targets = {"en", "ja"}) {
        prefs->targetCodes = std::move(targets);
        make();
        press(onParagraph(0));
        stream({"訳文"});
    }
    bool key(keys::KeyCode code, bool command = false) {
        const bool consumed = controller->keyPressed({code, command});
        main.runUntilIdle();
        return consumed;
    }
};

TEST_F(PopupKeys, TabCyclesTheTargetsAndIsConsumedEvenWithNothingToCycle) {
    openTranslated({"ja"});
    EXPECT_TRUE(key(keys::tab));
    EXPECT_EQ(translator.requests.size(), 1u);
    EXPECT_EQ(model().selected.get(), Language::named("ja"));

    controller->dismissPopup("dismissed");
    prefs->targetCodes = StringList{"fr", "de", "ja"};
    press(onParagraph(0));
    ASSERT_EQ(model().selected.get(), Language::named("fr"));
    EXPECT_TRUE(key(keys::tab));
    EXPECT_EQ(model().selected.get(), Language::named("de"));
    EXPECT_TRUE(key(keys::tab));
    EXPECT_EQ(model().selected.get(), Language::named("ja"));
    EXPECT_TRUE(key(keys::tab));  // from the third back to the first
    EXPECT_EQ(model().selected.get(), Language::named("fr"));
    EXPECT_EQ(translator.last().target.code, "fr");
}

TEST_F(PopupKeys, CommandTabIsNeverConsumed) {
    openTranslated();
    EXPECT_FALSE(key(keys::tab, true));
    EXPECT_TRUE(controller->popup().isVisible());
    EXPECT_EQ(model().selected.get(), Language::named("ja"));
}

TEST_F(PopupKeys, CommandDigitsPickTargetsByPosition) {
    openTranslated({"fr", "de", "ja", "es", "it", "pt"});
    struct Case {
        keys::KeyCode code;
        const char* selected;
    };
    // The digit keys are not in numeric order: 5 is 23 and 6 is 22.
    for (const Case& k : {Case{23, "it"}, Case{22, "pt"}, Case{18, "fr"}}) {
        SCOPED_TRACE(k.code);
        EXPECT_TRUE(key(k.code, true));
        EXPECT_EQ(model().selected.get(), Language::named(k.selected));
    }
    controller->dismissPopup("dismissed");

    prefs->targetCodes = StringList{"fr", "de", "ja"};
    press(onParagraph(0));
    const auto requests = translator.requests.size();
    EXPECT_TRUE(key(keys::nine, true));  // no ninth target: consumed, nothing happens
    EXPECT_EQ(translator.requests.size(), requests);
    EXPECT_EQ(model().selected.get(), Language::named("fr"));
}

TEST_F(PopupKeys, ASelectedLanguageAlreadyTranslatedInTheSessionIsShownAgainAtNoCost) {
    openTranslated({"fr", "ja"});
    EXPECT_TRUE(key(keys::tab));
    stream({"日本語"});
    const int notified = notifications;
    EXPECT_TRUE(key(keys::one, true));
    EXPECT_EQ(translator.requests.size(), 2u);
    EXPECT_EQ(model().text.get(), "訳文");
    EXPECT_EQ(model().phase.get(), Phase::done());
    EXPECT_FALSE(model().fromCache.get());
    EXPECT_EQ(notifications, notified);
}

TEST_F(PopupKeys, TypingClosesThePopupExceptDuringAHold) {
    openTranslated();
    controller->holdStarted(onParagraph(0));
    main.runUntilIdle();
    EXPECT_FALSE(key(keys::a));
    EXPECT_TRUE(controller->popup().isVisible());
    controller->holdEnded();

    EXPECT_FALSE(key(keys::a));  // the letter still reaches the application
    EXPECT_FALSE(controller->popup().isVisible());
    EXPECT_EQ(log->lines.back(), "popup closed: typing");
}

TEST_F(PopupKeys, CommandKeysFarFromThePopupBelongToTheFrontApplication) {
    openTranslated();
    input.setPointer(farAway());
    EXPECT_FALSE(key(keys::c, true));
    EXPECT_FALSE(key(keys::r, true));
    EXPECT_FALSE(pasteboard.string());
    EXPECT_TRUE(controller->popup().isVisible());

    // Within 40 points of the popup's frame the pointer counts as near.
    const Rect frame = *controller->popup().panelFrame();
    input.setPointer(Point{frame.maxX() + 39, frame.midY()});
    EXPECT_TRUE(key(keys::c, true));
    input.setPointer(Point{frame.maxX() + 40, frame.midY()});  // the far edge is outside
    EXPECT_FALSE(key(keys::c, true));
}

TEST_F(PopupKeys, CommandCCopiesAndShowsTheFlagForOnePointTwoSeconds) {
    openTranslated();
    EXPECT_TRUE(key(keys::c, true));
    EXPECT_EQ(pasteboard.string(), std::optional<std::string>("訳文"));
    EXPECT_TRUE(model().justCopied.get());
    main.advance(milliseconds(1199));
    EXPECT_TRUE(model().justCopied.get());
    main.advance(milliseconds(1));
    EXPECT_FALSE(model().justCopied.get());
}

TEST_F(PopupKeys, AnEmptyTextIsNotCopied) {
    openTranslated();
    press(onParagraph(2));  // another paragraph: its translation has not begun to arrive
    ASSERT_EQ(model().text.get(), "");
    EXPECT_FALSE(key(keys::c, true));
    model().onCopy();
    EXPECT_EQ(pasteboard.clearCount(), 0);
    EXPECT_FALSE(model().justCopied.get());
}

TEST_F(PopupKeys, CommandRTranslatesAgainPastSessionAndHistoryAndRecordsAgain) {
    openTranslated();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_TRUE(key(keys::r, true));
    ASSERT_EQ(translator.requests.size(), 2u);
    EXPECT_EQ(translator.last().target.code, "ja");
    stream({"新訳"});
    EXPECT_EQ(model().text.get(), "新訳");
    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].translation, "新訳");
    EXPECT_EQ(records[0].key, records[1].key);
}

TEST_F(PopupKeys, EscapeClosesThePopupWhereverThePointerIs) {
    openTranslated();
    input.setPointer(farAway());
    EXPECT_TRUE(key(keys::escape));
    EXPECT_FALSE(controller->popup().isVisible());
    EXPECT_FALSE(key(keys::escape));  // nothing open: not consumed
}

TEST_F(PopupKeys, WithARegionSelectionOnScreenOnlyItsKeysCount) {
    openTranslated();
    controller->region().begin(onPicture(), std::nullopt);
    ASSERT_TRUE(controller->region().panel());
    EXPECT_FALSE(key(keys::tab));
    EXPECT_FALSE(key(keys::a));
    EXPECT_TRUE(key(keys::escape));
    EXPECT_FALSE(controller->region().panel());
    EXPECT_TRUE(controller->popup().isVisible());
    EXPECT_EQ(model().text.get(), "訳文");
}

TEST_F(PopupKeys, ADesktopThatSwallowsOnlyReservedKeysHasThePopupsKeysReservedWhileItShows) {
    input.setFiltersEveryKey(false);
    std::vector<keys::KeyCode> reachedApplication;
    input.setFrontApplication([&](const TapEvent& e) {
        if (e.type == TapEventType::keyDown) reachedApplication.push_back(e.keyCode);
    });
    openTranslated({"en", "ja", "fr"});
    ASSERT_TRUE(controller->monitor().start());
    auto reserved = [&](keys::KeyCode code, Shortcut::Modifiers modifiers = {}) {
        for (const auto& k : input.swallowableKeys()) {
            if (k.keyCode == code && (k.anyModifiers || k.modifiers == modifiers)) return true;
        }
        return false;
    };
    EXPECT_TRUE(reserved(keys::escape));
    EXPECT_TRUE(reserved(keys::tab));
    EXPECT_TRUE(reserved(keys::c, Shortcut::Modifiers::command));
    EXPECT_TRUE(reserved(keys::one, Shortcut::Modifiers::command));
    EXPECT_FALSE(reserved(keys::a));

    input.typeKey(keys::tab);
    main.runUntilIdle();
    EXPECT_EQ(model().selected.get(), Language::named("fr"));
    input.typeKey(keys::escape);
    main.runUntilIdle();
    EXPECT_FALSE(controller->popup().isVisible());
    EXPECT_EQ(reachedApplication, std::vector<keys::KeyCode>{});
    // Closed: nothing is reserved any more, so Escape belongs to the application again.
    EXPECT_FALSE(reserved(keys::escape));
    input.typeKey(keys::escape);
    EXPECT_EQ(reachedApplication, std::vector<keys::KeyCode>{keys::escape});
}

TEST_F(PopupKeys, ClicksOutsideClose) {
    openTranslated();
    const Rect frame = *controller->popup().panelFrame();
    controller->mouseDown(Point{frame.minX() + 1, frame.minY() + 1});  // on the popup
    EXPECT_TRUE(controller->popup().isVisible());
    controller->mouseDown(farAway());
    EXPECT_FALSE(controller->popup().isVisible());
    EXPECT_EQ(log->lines.back(), "popup closed: click outside");
}

TEST_F(PopupKeys, OpenSettingsClosesThePopupFirst) {
    openTranslated();
    bool opened = false;
    controller->openSettings = [&] {
        opened = true;
        EXPECT_FALSE(controller->popup().isVisible());
    };
    model().onOpenSettings();
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace tralune::testing
