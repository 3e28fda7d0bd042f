#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/translation/TranscriptionSplitter.h"

namespace tralune {
namespace {

using Events = std::vector<TranslationEvent>;
const auto T = TranslationEvent::transcription;
const auto D = TranslationEvent::delta;

TEST(TranscriptionSplitter, OneAnswerInOnePiece) {
    TranscriptionSplitter s;
    EXPECT_EQ(s.take("Hello\n@@TRALUNE_TRANSLATION@@\n\nBonjour"),
              (Events{T("Hello"), D("Bonjour")}));
    EXPECT_EQ(s.finish(), Events{});
}

TEST(TranscriptionSplitter, FivePiecesCutInsideWordsAndTheSeparator) {
    TranscriptionSplitter s;
    EXPECT_EQ(s.take("Hel"), Events{});
    EXPECT_EQ(s.take("lo\n@@TRALUNE_TRANS"), Events{});
    EXPECT_EQ(s.take("LATION@@\n"), Events{T("Hello")});
    EXPECT_EQ(s.take("\nBon"), Events{D("Bon")});
    EXPECT_EQ(s.take("jour"), Events{D("jour")});
    EXPECT_EQ(s.finish(), Events{});
}

TEST(TranscriptionSplitter, KeepsBreaksOnceTheTranslationHasStarted) {
    TranscriptionSplitter s;
    EXPECT_EQ(s.take("  \n@@TRALUNE_TRANSLATION@@"), Events{T("")});
    EXPECT_EQ(s.take(" \r\n"), Events{});
    EXPECT_EQ(s.take("\tTab kept"), Events{D("\tTab kept")});
    EXPECT_EQ(s.take("\n\nNext"), Events{D("\n\nNext")});
}

TEST(TranscriptionSplitter, AnswersWithoutTheSeparator) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::optional<Events> finish;
    };
    const std::vector<Case> cases = {
        {"only the no-text marker", {"@@TRALUNE_", "NO_TEXT@@\n"}, std::nullopt},
        {"marker among words", {"Sorry: @@TRALUNE_NO_TEXT@@"}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"blank", {" \n", "\u3000"}, std::nullopt},
        {"plain answer", {"\nBon", "jour \n"}, Events{D("Bonjour")}},
    };
    for (const auto& c : cases) {
        TranscriptionSplitter s;
        for (const auto& p : c.pieces) EXPECT_EQ(s.take(p), Events{}) << c.name;
        EXPECT_EQ(s.finish(), c.finish) << c.name;
    }
}

TEST(TrimmingPrefixNewlines, DropsLineBreaksAndSpacesOnly) {
    EXPECT_EQ(trimmingPrefixNewlines("\r\n\n \v\f\u0085\u2028\u2029Text \n"), "Text \n");
    EXPECT_EQ(trimmingPrefixNewlines("\tText"), "\tText");
    EXPECT_EQ(trimmingPrefixNewlines("\u00A0Text"), "\u00A0Text");
    EXPECT_EQ(trimmingPrefixNewlines(" \n "), "");
}

}  // namespace
}  // namespace tralune
