#include <gtest/gtest.h>

#include <vector>

#include "core/presentation/PopupModel.h"

namespace tralune {
namespace {

using Phase = PopupModel::Phase;
using Indicator = PopupModel::SourceIndicator;

Language lang(const char* code) {
    return *Language::named(code);
}

TEST(PopupModelPhase, EqualWhenCaseAndPayloadAreEqual) {
    EXPECT_EQ(Phase::loading(3), Phase::loading(3));
    EXPECT_NE(Phase::loading(3), Phase::loading(2));
    EXPECT_EQ(Phase::failed(TranslationError::server("down")),
              Phase::failed(TranslationError::server("down")));
    EXPECT_NE(Phase::failed(TranslationError::server("down")),
              Phase::failed(TranslationError::server("busy")));
    EXPECT_NE(Phase::failed(TranslationError::missingKey(Provider::openAI)),
              Phase::failed(TranslationError::missingKey(Provider::deepSeek)));
    EXPECT_NE(Phase::failed(TranslationError::offline()),
              Phase::failed(TranslationError::timedOut()));
    EXPECT_EQ(Phase::notice("a"), Phase::notice("a"));
    EXPECT_NE(Phase::notice("a"), Phase::notice("b"));
    EXPECT_NE(Phase::idle(), Phase::done());
    EXPECT_NE(Phase::streaming(), Phase::done());
    EXPECT_NE(Phase::loading(0), Phase::idle());
    // No negative placeholder counts.
    EXPECT_EQ(Phase::loading(-2), Phase::loading(0));
    EXPECT_EQ(Phase::loading(4).lines(), 4);
    EXPECT_EQ(Phase::notice("why").message(), "why");
    ASSERT_TRUE(Phase::failed(TranslationError::rateLimited()).error());
    EXPECT_EQ(Phase::idle().error(), nullptr);
}

TEST(PopupModel, StartsEmptyWithItsDefaultSizes) {
    PopupModel model;
    EXPECT_FALSE(model.sourceBadge());
    EXPECT_TRUE(model.targets().empty());
    EXPECT_FALSE(model.selected());
    EXPECT_EQ(model.phase(), Phase::idle());
    EXPECT_EQ(model.text(), "");
    EXPECT_FALSE(model.fromCache() || model.truncated() || model.isImage() || model.justCopied());
    EXPECT_DOUBLE_EQ(model.fontSize(), 14);
    EXPECT_DOUBLE_EQ(model.width(), 380);
    EXPECT_DOUBLE_EQ(model.maxBodyHeight(), 420);
    // Callbacks do nothing until wired.
    model.onSelect(lang("de"));
    model.onCopy();
    model.onRetry();
    model.onOpenSettings();
    model.onSizeChange({1, 1});
}

TEST(PopupModel, ResetEmptiesTheStateButKeepsSizesAndCallbacks) {
    PopupModel model;
    int copies = 0;
    model.onCopy = [&] { ++copies; };
    model.sourceBadge = std::string("EN");
    model.targets = {lang("de"), lang("fr")};
    model.selected = lang("fr");
    model.phase = Phase::done();
    model.text = "Bonjour";
    model.fromCache = true;
    model.truncated = true;
    model.isImage = true;
    model.justCopied = true;
    model.fontSize = 18;
    model.width = 500;
    model.maxBodyHeight = 300;

    model.reset();
    EXPECT_FALSE(model.sourceBadge());
    EXPECT_TRUE(model.targets().empty());
    EXPECT_FALSE(model.selected());
    EXPECT_EQ(model.phase(), Phase::idle());
    EXPECT_EQ(model.text(), "");
    EXPECT_FALSE(model.fromCache() || model.truncated() || model.isImage() || model.justCopied());
    EXPECT_DOUBLE_EQ(model.fontSize(), 18);
    EXPECT_DOUBLE_EQ(model.width(), 500);
    EXPECT_DOUBLE_EQ(model.maxBodyHeight(), 300);
    model.onCopy();
    EXPECT_EQ(copies, 1);
}

TEST(PopupModel, EqualWritesNotifyNobody) {
    PopupModel model;
    int header = 0, body = 0;
    auto a = model.targets.observe([&](const auto&) { ++header; });
    auto b = model.selected.observe([&](const auto&) { ++header; });
    auto c = model.text.observe([&](const auto&) { ++body; });
    model.targets = {lang("de")};
    model.selected = lang("de");
    for (const char* piece : {"Hal", "Hallo", "Hallo", "Hallo Welt"}) {
        model.targets = {lang("de")};
        model.selected = lang("de");
        model.text = piece;
    }
    EXPECT_EQ(header, 2);
    EXPECT_EQ(body, 3);
    model.reset();
    model.reset();
    EXPECT_EQ(header, 4);
    EXPECT_EQ(body, 4);
}

TEST(PopupModel, ChipsAndTheSwitchHintFollowTheTargets) {
    struct Case {
        std::vector<Language> targets;
        std::optional<Language> selected;
        std::vector<bool> chips;
        bool switchHint;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt, {}, false},
        {{lang("de")}, lang("de"), {true}, false},
        {{lang("de"), lang("fr")}, lang("fr"), {false, true}, true},
        {{lang("de"), lang("fr"), lang("ja")}, std::nullopt, {false, false, false}, true},
        {{lang("de"), lang("fr")}, lang("ja"), {false, false}, true},
    };
    for (const auto& c : cases) {
        PopupModel model;
        model.targets = c.targets;
        model.selected = c.selected;
        const auto chips = model.chips();
        ASSERT_EQ(chips.size(), c.chips.size());
        for (std::size_t i = 0; i < chips.size(); ++i) {
            EXPECT_EQ(chips[i].language, c.targets[i]);
            EXPECT_EQ(chips[i].selected, c.chips[i]) << c.targets.size() << " " << i;
        }
        EXPECT_EQ(model.switchHint().has_value(), c.switchHint) << c.targets.size();
    }
    PopupModel model;
    model.targets = {lang("de"), lang("fr")};
    EXPECT_EQ(model.switchHint(), (Hint{"⇥", "Switch"}));
    EXPECT_EQ(PopupModel::copyHint(), (Hint{"⌘C", "Copy"}));
    EXPECT_EQ(PopupModel::closeHint(), (Hint{"esc", "Close"}));
}

TEST(PopupModel, TheBadgeWinsOverTheImageSymbol) {
    PopupModel model;
    EXPECT_EQ(model.sourceIndicator(), Indicator::none);
    model.isImage = true;
    EXPECT_EQ(model.sourceIndicator(), Indicator::image);
    model.sourceBadge = std::string("EN");
    EXPECT_EQ(model.sourceIndicator(), Indicator::badge);
    model.isImage = false;
    EXPECT_EQ(model.sourceIndicator(), Indicator::badge);
}

TEST(PopupModel, CopyIsEnabledOnlyWithText) {
    PopupModel model;
    model.phase = Phase::loading(2);
    EXPECT_FALSE(model.canCopy());
    model.phase = Phase::streaming();
    model.text = "H";
    EXPECT_TRUE(model.canCopy());
    model.phase = Phase::failed(TranslationError::offline());
    EXPECT_TRUE(model.canCopy());
    model.text = "";
    EXPECT_FALSE(model.canCopy());
}

TEST(PopupModel, TheLongTextNoticeShowsOnlyWhenDoneAndTruncated) {
    const std::vector<std::pair<Phase, bool>> phases = {
        {Phase::done(), true},
        {Phase::streaming(), false},
        {Phase::loading(3), false},
        {Phase::failed(TranslationError::timedOut()), false},
        {Phase::notice("Nothing to translate"), false},
        {Phase::idle(), false},
    };
    for (const auto& [phase, shown] : phases) {
        PopupModel model;
        model.phase = phase;
        model.text = "x";
        EXPECT_FALSE(model.showsLongTextNotice());
        model.truncated = true;
        EXPECT_EQ(model.showsLongTextNotice(), shown) << static_cast<int>(phase.kind());
    }
    EXPECT_EQ(PopupModel::longTextNotice(),
              "Long text: only the first 4000 characters were translated");
}

TEST(PopupModel, FailuresOfferSettingsOnlyForKeyAndModelProblems) {
    const std::vector<std::pair<TranslationError, bool>> errors = {
        {TranslationError::missingKey(Provider::openRouter), true},
        {TranslationError::unauthorized(Provider::openAI), true},
        {TranslationError::imageUnsupported("deepseek-chat"), true},
        {TranslationError::server("Bad gateway"), false},
        {TranslationError::rateLimited(), false},
        {TranslationError::offline(), false},
        {TranslationError::timedOut(), false},
        {TranslationError::noTextInImage(), false},
    };
    for (const auto& [error, settings] : errors) {
        EXPECT_EQ(PopupModel::offersOpenSettings(error), settings)
            << static_cast<int>(error.kind());
    }
}

TEST(PopupModel, PartialTextStaysAboveAFailure) {
    PopupModel model;
    model.phase = Phase::failed(TranslationError::offline());
    EXPECT_FALSE(model.showsPartialText());
    model.text = "Halb";
    EXPECT_TRUE(model.showsPartialText());
    model.phase = Phase::streaming();
    EXPECT_FALSE(model.showsPartialText());
}

TEST(PopupModel, SplitsTheTextIntoBlocksKeepingBlankLines) {
    struct Case {
        std::string text;
        std::vector<std::string> blocks;
    };
    const std::vector<Case> cases = {
        {"One line", {"One line"}},
        {"First\nSecond", {"First", "Second"}},
        {"Ends with a line feed\n", {"Ends with a line feed", " "}},
        {"Para one\n\nPara two", {"Para one", " ", "Para two"}},
        {"\n", {" ", " "}},
        {"", {" "}},
        {"  indented\n", {"  indented", " "}},
        {"Zeile 1\r\nZeile 2", {"Zeile 1\r", "Zeile 2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PopupModel::textBlocks(c.text), c.blocks) << c.text;
    PopupModel model;
    model.fontSize = 20;
    EXPECT_DOUBLE_EQ(model.blockSpacing(), 5.6);
}

TEST(PopupModel, SkeletonBarsAreFullWidthExceptAShortLastOne) {
    struct Case {
        int count;
        double available;
        std::vector<double> widths;
    };
    const std::vector<Case> cases = {
        {0, 352, {}},         {1, 352, {352}}, {2, 352, {352, 180}}, {3, 352, {352, 352, 180}},
        {2, 150, {150, 150}}, {-1, 352, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((SkeletonLines{c.count, 14}.barWidths(c.available)), c.widths) << c.count;
    }
    const SkeletonLines lines{3, 20};
    EXPECT_DOUBLE_EQ(lines.barHeight(), 14.4);
    EXPECT_DOUBLE_EQ(lines.spacing(), 12.4);

    PopupModel model;
    EXPECT_FALSE(model.skeleton());
    model.fontSize = 16;
    model.phase = Phase::loading(2);
    EXPECT_EQ(model.skeleton(), (SkeletonLines{2, 16}));
}

TEST(PopupModel, SkeletonLineCountFollowsTheSourceLength) {
    // At 380 points and 14-point text a line holds (380 − 28) / 8.68 ≈ 40.6 characters.
    struct Case {
        double width;
        double fontSize;
        std::optional<std::size_t> characters;
        int lines;
    };
    const std::vector<Case> cases = {
        {380, 14, 0, 1},
        {380, 14, 1, 1},
        {380, 14, 40, 1},
        {380, 14, 41, 2},
        {380, 14, 100, 3},
        {380, 14, 4000, 6},
        {380, 14, std::nullopt, 3},
        {320, 40, 17, 2},  // lines of at least 16 characters, however large the text
        {520, 14, 200, 4},
    };
    for (const auto& c : cases) {
        PopupModel model;
        model.width = c.width;
        model.fontSize = c.fontSize;
        EXPECT_EQ(model.skeletonLineCount(c.characters), c.lines)
            << c.width << " " << c.fontSize << " " << c.characters.value_or(999999);
    }
}

}  // namespace
}  // namespace tralune
