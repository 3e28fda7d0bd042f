// Text sessions: from a hold or press over a paragraph to a streamed, recorded translation.
#include "ControllerHarness.h"

#include "core/runtime/TextUtil.h"

namespace tralune::testing {
namespace {

using Phase = PopupModel::Phase;

class TextSessions : public ControllerHarness {};

TEST_F(TextSessions, AHoldStreamsTheParagraphIntoThePopupAndASecondHoldIsServedFromHistory) {
    auto& c = make();
    hold(onParagraph(1));

    // The paragraph is outlined, the popup loads, and one request goes out.
    ASSERT_TRUE(c.popup().isVisible());
    ASSERT_TRUE(c.highlight().rect());
    EXPECT_EQ(model().phase.get(), Phase::loading(2));  // 41 characters at 40.6 a line
    EXPECT_EQ(model().sourceBadge.get(), std::optional<std::string>("FR"));
    EXPECT_EQ(model().selected.get(), Language::named("en"));
    ASSERT_EQ(translator.requests.size(), 1u);
    EXPECT_EQ(translator.last().input.textValue(), "Bonjour le monde, ceci est un paragraphe.");
    EXPECT_EQ(translator.last().target.code, "en");

    translator.delta("Hello");
    main.runUntilIdle();
    EXPECT_EQ(model().phase.get(), Phase::streaming());
    EXPECT_EQ(model().text.get(), "Hello");
    stream({" world, this is a paragraph.\n"});

    EXPECT_EQ(model().phase.get(), Phase::done());
    EXPECT_EQ(model().text.get(), "Hello world, this is a paragraph.");
    EXPECT_FALSE(model().fromCache.get());
    EXPECT_EQ(notifications, 1);
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source, "Bonjour le monde, ceci est un paragraphe.");
    EXPECT_EQ(records[0].translation, "Hello world, this is a paragraph.");
    EXPECT_EQ(records[0].target, "en");
    EXPECT_EQ(records[0].app, std::optional<std::string>("Editor"));
    EXPECT_EQ(records[0].sourceLanguage, std::optional<std::string>("fr"));
    ASSERT_EQ(c.recent().size(), 1u);
    EXPECT_EQ(c.recent()[0].id, records[0].id);

    // Releasing keeps the popup; Esc closes it; the same paragraph again costs no request.
    c.holdEnded();
    EXPECT_TRUE(c.popup().isVisible());
    EXPECT_FALSE(c.highlight().rect());
    EXPECT_TRUE(c.keyPressed({keys::escape, false}));
    main.advance(milliseconds(200));
    hold(onParagraph(1));
    EXPECT_EQ(translator.requests.size(), 1u);
    EXPECT_EQ(model().phase.get(), Phase::done());
    EXPECT_TRUE(model().fromCache.get());
    EXPECT_EQ(model().text.get(), "Hello world, this is a paragraph.");
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(TextSessions, HoldingOverTheParagraphAlreadyShownChangesNothing) {
    auto& c = make();
    hold(onParagraph(0));
    translator.delta("Un");
    main.runUntilIdle();
    const auto frameChanges = panels.last(sim::SimPanelRecord::Kind::popup)->frameChanges;

    hold(onParagraph(0, 20));
    EXPECT_EQ(translator.requests.size(), 1u);
    EXPECT_TRUE(c.isTranslating());
    EXPECT_EQ(model().text.get(), "Un");
    EXPECT_EQ(panels.last(sim::SimPanelRecord::Kind::popup)->frameChanges, frameChanges);
}

TEST_F(TextSessions, OnlyTheNewestCaptureIsActedUpon) {
    auto& c = make();
    input.setPointer(onParagraph(1));
    c.holdStarted(onParagraph(1));
    c.holdStarted(onParagraph(0));  // before the first result is handled
    main.runUntilIdle();
    ASSERT_EQ(translator.requests.size(), 1u);
    EXPECT_EQ(translator.last().input.textValue(), "The quick brown fox jumps over the lazy dog.");
    EXPECT_EQ(c.generation(), 2);
}

TEST_F(TextSessions, LongParagraphsAreCutToFourThousandCharacters) {
    struct Case {
        std::size_t length;
        bool truncated;
        char16_t first;  // different texts, so that the second is not served from history
    };
    for (const Case& k : {Case{4001, true, u'a'}, Case{4000, false, u'b'}}) {
        SCOPED_TRACE(k.length);
        controller.reset();
        translator.requests.clear();
        // "é" as e + U+0301 is one character: counting bytes or code units would cut early.
        std::u16string text;
        for (std::size_t i = 0; i < k.length; ++i)
            text += (i % 2) ? std::u16string(u"e\u0301") : std::u16string(1, k.first);
        desktop.setText("doc", text);
        auto& c = make();
        hold(desktop.toBottomLeft(desktop.pointForIndex("doc", 5)));

        ASSERT_EQ(translator.requests.size(), 1u);
        const std::string sent = translator.last().input.textValue();
        EXPECT_EQ(graphemeCount(sent), 4000u);
        EXPECT_EQ(model().truncated.get(), k.truncated);
        stream({"x"});
        const auto records = stored();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().source, sent);
        ASSERT_TRUE(c.session());
        EXPECT_EQ(graphemeCount(*c.session()->originalText), k.length);
    }
}

TEST_F(TextSessions, AParagraphAlreadyInTheOnlyTargetShowsANoticeAndSendsNothing) {
    prefs->targetCodes = StringList{"en"};
    make();
    hold(onParagraph(0));
    EXPECT_TRUE(translator.requests.empty());
    EXPECT_EQ(model().phase.get(), Phase::notice("Already English"));
    EXPECT_EQ(model().selected.get(), Language::named("en"));
    EXPECT_EQ(model().sourceBadge.get(), std::optional<std::string>("EN"));
}

TEST_F(TextSessions, AnEnglishParagraphGoesToTheFirstOtherTarget) {
    make();
    hold(onParagraph(0));
    ASSERT_EQ(translator.requests.size(), 1u);
    EXPECT_EQ(translator.last().target.code, "ja");
}

TEST_F(TextSessions, WithoutTargetsThePopupSaysSoAndShowsTheBadge) {
    prefs->targetCodes = StringList{};
    make();
    hold(onParagraph(1));
    EXPECT_TRUE(translator.requests.empty());
    EXPECT_EQ(model().phase.get(),
              Phase::notice("No target language yet. Add one in Settings › Languages."));
    EXPECT_EQ(model().sourceBadge.get(), std::optional<std::string>("FR"));
}

TEST_F(TextSessions, SwitchingLanguageMidStreamDropsTheOldStream) {
    make();
    hold(onParagraph(0));
    translator.delta("こん");
    main.runUntilIdle();
    auto old = translator.last().writer;

    model().onSelect(*Language::named("en"));
    main.runUntilIdle();
    old.yield(TranslationEvent::delta("LATE"));
    old.finish();
    main.runUntilIdle();

    ASSERT_EQ(translator.requests.size(), 2u);
    EXPECT_EQ(translator.last().target.code, "en");
    EXPECT_EQ(model().text.get(), "");
    EXPECT_EQ(model().selected.get(), Language::named("en"));
    EXPECT_EQ(model().phase.get().kind(), Phase::Kind::loading);
    EXPECT_TRUE(old.isClosed());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(notifications, 0);
}

TEST_F(TextSessions, ATranslationStillStreamingWhenDismissedIsNeitherShownNorRecorded) {
    auto& c = make();
    hold(onParagraph(0));
    translator.delta("a");
    main.runUntilIdle();
    auto writer = translator.last().writer;
    c.dismissPopup("dismissed");
    writer.yield(TranslationEvent::delta("b"));
    writer.finish();
    main.runAll();
    EXPECT_FALSE(c.popup().isVisible());
    EXPECT_FALSE(c.hasSession());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(model().text.get(), "");  // reset after the fade-out
}

TEST_F(TextSessions, AWhiteSpaceResultIsShownEmptyKeptInTheSessionAndNotRecorded) {
    auto& c = make();
    hold(onParagraph(0));
    stream({"  \n", "\u3000 "});
    EXPECT_EQ(model().phase.get(), Phase::done());
    EXPECT_EQ(model().text.get(), "");
    ASSERT_TRUE(c.session());
    EXPECT_EQ(c.session()->results.at("ja"), "");
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(c.recent().empty());
    EXPECT_EQ(notifications, 1);
}

TEST_F(TextSessions, WithHistoryOffTheCacheIsNotReadAndNothingIsRecorded) {
    make();
    hold(onParagraph(0));
    stream({"訳"});
    ASSERT_EQ(stored().size(), 1u);
    controller->dismissPopup("dismissed");

    prefs->historyEnabled = false;
    hold(onParagraph(0));
    ASSERT_EQ(translator.requests.size(), 2u);  // the stored translation is not used
    stream({"訳2"});
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(controller->recent().size(), 1u);
    EXPECT_EQ(model().text.get(), "訳2");
}

TEST_F(TextSessions, StreamedTextIsThrottledButTheFinalTextAlwaysShows) {
    make();
    hold(onParagraph(0));
    std::vector<std::string> shown;
    ScopedConnection watch =
        model().text.observe([&](const std::string& t) { shown.push_back(t); });
    translator.delta("a");
    main.advance(milliseconds(10));
    translator.delta("b");  // 10 ms after the first: held back
    main.advance(milliseconds(45));
    translator.delta("c");  // 55 ms after the first: shown with everything before it
    main.advance(milliseconds(10));
    translator.delta("d");
    main.runUntilIdle();
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "abc"}));
    translator.finish();
    main.runUntilIdle();
    EXPECT_EQ(model().text.get(), "abcd");
}

TEST_F(TextSessions, AFailedStreamShowsTheErrorWithThePartialText) {
    auto& c = make();
    hold(onParagraph(0));
    translator.delta("部分");
    main.runUntilIdle();
    translator.finish(TranslationError::rateLimited());
    main.runUntilIdle();
    EXPECT_EQ(model().phase.get(), Phase::failed(TranslationError::rateLimited()));
    EXPECT_EQ(model().text.get(), "部分");
    EXPECT_TRUE(stored().empty());

    // "Try Again" asks again, past the session's results and the history.
    model().onRetry();
    main.runUntilIdle();
    EXPECT_EQ(translator.requests.size(), 2u);
    EXPECT_EQ(model().phase.get().kind(), Phase::Kind::loading);
    EXPECT_TRUE(c.isTranslating());
}

TEST_F(TextSessions, EstimatedLinesGrowWithTheTextWithinOneAndSix) {
    auto& c = make();
    struct Case {
        std::optional<std::string> text;
        int lines;
    };
    // At 380 points and 14-point text a line holds (380 − 28) / 8.68 ≈ 40.6 characters.
    const Case cases[] = {{std::string("short"), 1},  {std::string(41, 'x'), 2},
                          {std::string(200, 'x'), 5}, {std::string(5000, 'x'), 6},
                          {std::string(), 1},         {std::nullopt, 3}};
    for (const auto& k : cases) EXPECT_EQ(c.estimatedLines(k.text, 380), k.lines);
    // A narrow popup never counts fewer than 16 characters a line.
    EXPECT_EQ(c.estimatedLines(std::string(32, 'x'), 100), 2);
}

TEST_F(TextSessions, SourceBadgesUseTheCatalogueCodeOrTheTag) {
    EXPECT_EQ(TraluneController::sourceBadge(std::string("zh-Hans")),
              std::optional<std::string>("ZH"));
    EXPECT_EQ(TraluneController::sourceBadge(std::string("fr")), std::optional<std::string>("FR"));
    EXPECT_EQ(TraluneController::sourceBadge(std::string("haw")), std::optional<std::string>("HA"));
    EXPECT_EQ(TraluneController::sourceBadge(std::nullopt), std::nullopt);
}

TEST_F(TextSessions, AnImageUnderAPressShowsTheScreenshotHint) {
    make();
    press(onPicture());
    ASSERT_TRUE(controller->popup().isVisible());
    EXPECT_FALSE(controller->hasSession());
    EXPECT_TRUE(model().targets.get().empty());
    EXPECT_EQ(model().phase.get(),
              Phase::notice("Text in images: " + prefs->screenshotShortcut.get()->phrase() +
                            " and select an area"));

    // Without a screenshot shortcut there is nothing to suggest.
    controller->dismissPopup("dismissed");
    prefs->screenshotShortcut = std::nullopt;
    press(onPicture());
    EXPECT_FALSE(controller->popup().isVisible());
}

TEST_F(TextSessions, ThePracticeParagraphIsUsedInsteadOfACapture) {
    auto& c = make();
    const Rect practice(300, 300, 200, 40);
    c.demoParagraph = [&] {
        return std::optional<CapturedText>(CapturedText{"Hallo Welt", practice, std::nullopt});
    };
    desktop.resetCounts();
    hold(Point{300, 300});  // the bottom-left corner belongs to the rectangle
    EXPECT_EQ(desktop.counts().hitTests, 0);
    ASSERT_EQ(translator.requests.size(), 1u);
    EXPECT_EQ(translator.last().input.textValue(), "Hallo Welt");
    EXPECT_EQ(c.highlight().rect(), std::optional<Rect>(practice));
    c.holdEnded();

    // The top and right edges do not: there the real desktop is read.
    c.dismissPopup("dismissed");
    hold(Point{500, 320});
    EXPECT_GT(desktop.counts().hitTests, 0);
}

TEST_F(TextSessions, TheCaptureAndShowingAndClosingThePopupAreLoggedOnce) {
    auto& c = make();
    hold(onParagraph(0));
    c.dismissPopup("escape");
    c.dismissPopup("typing");  // not visible any more: no line
    // Bottom-left coordinates: the panel's top edge (706 + 96) is below the paragraph (810).
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{
                  "capture: text", "popup shown: paragraph 110,810 360x20, panel 110,706 360x96",
                  "popup closed: escape"}));
}

TEST_F(TextSessions, RecentKeepsTheFiveNewestNewestFirst) {
    {
        auto& c = make();
        for (int i = 0; i < 7; ++i) {
            c.dismissPopup("dismissed");
            desktop.setText("doc", u"Paragraph number " + std::u16string(1, char16_t(u'a' + i)));
            hold(onParagraph(0));
            stream({"t" + std::to_string(i)});
        }
        ASSERT_EQ(c.recent().size(), 5u);
        EXPECT_EQ(c.recent().front().translation, "t6");
        EXPECT_EQ(c.recent().back().translation, "t2");
    }
    // A new controller loads them from the history.
    controller.reset();
    auto& again = make();
    ASSERT_EQ(again.recent().size(), 5u);
    EXPECT_EQ(again.recent().front().translation, "t6");
    EXPECT_EQ(again.recent().back().translation, "t2");
}

}  // namespace
}  // namespace tralune::testing
