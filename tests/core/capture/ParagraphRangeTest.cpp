#include <gtest/gtest.h>

#include "core/capture/ParagraphRange.h"

namespace tralune {
namespace {

struct Case {
    const char* name;
    std::u16string text;
    TextRange range;
    TextRange expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"EmptyText", u"", {0, 0}, {0, 0}},
    {"SingleParagraph", u"abc", {1, 0}, {0, 3}},
    {"FirstOfTwoIncludesItsBreak", u"ab\ncd", {1, 0}, {0, 3}},
    {"OnTheBreakBelongsToTheParagraphItEnds", u"ab\ncd", {2, 0}, {0, 3}},
    {"SecondOfTwo", u"ab\ncd", {3, 0}, {3, 2}},
    {"CarriageReturn", u"ab\rcd", {3, 0}, {3, 2}},
    {"CRLFIsOneBreak", u"ab\r\ncd", {1, 0}, {0, 4}},
    {"OnTheCR", u"ab\r\ncd", {2, 0}, {0, 4}},
    {"BetweenCRAndLF", u"ab\r\ncd", {3, 0}, {0, 4}},
    {"AfterCRLF", u"ab\r\ncd", {4, 0}, {4, 2}},
    {"ParagraphSeparator", u"a\u2029b", {2, 0}, {2, 1}},
    {"BeforeParagraphSeparator", u"a\u2029b", {0, 0}, {0, 2}},
    {"LineSeparatorDoesNotEndAParagraph", u"a\u2028b\nc", {2, 0}, {0, 4}},
    {"NextLineDoesNotEndAParagraph", u"a\u0085b", {0, 0}, {0, 3}},
    {"FormFeedDoesNotEndAParagraph", u"a\fb", {2, 0}, {0, 3}},
    {"EmptyParagraphBetweenBreaks", u"ab\n\ncd", {3, 0}, {3, 1}},
    {"AtTheEndAfterAFinalBreak", u"ab\n", {3, 0}, {3, 0}},
    {"AtTheEndWithoutABreak", u"ab\ncd", {5, 0}, {3, 2}},
    {"RangeOverTwoParagraphs", u"ab\ncd\nef", {1, 3}, {0, 6}},
    {"RangeEndingWithABreak", u"ab\ncd", {0, 3}, {0, 3}},
    {"RangeEndingWithCRLF", u"ab\r\ncd", {0, 4}, {0, 4}},
    {"WholeText", u"ab\ncd", {0, 5}, {0, 5}},
    {"PastTheEndIsCut", u"ab\ncd", {9, 4}, {3, 2}},
    {"UnpairedSurrogatesAreOrdinaryUnits", u"a\xD800\nb\xDC00", {1, 0}, {0, 3}},
    {"SurrogatePairStaysWhole", u"x\U0001F600y\nz", {2, 0}, {0, 5}},
};

class ParagraphRangeOf : public ::testing::TestWithParam<Case> {};

TEST_P(ParagraphRangeOf, FollowsTheStringRule) {
    const Case& c = GetParam();
    EXPECT_EQ(paragraphRange(c.text, c.range), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParagraphRangeOf, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tralune
