#include <gtest/gtest.h>

#include "core/capture/Utf16Text.h"

namespace tralune {
namespace {

TEST(Utf16Text, LettersMarksAndDecimalDigitsCount) {
    struct {
        std::string text;
        bool expected;
    } cases[] = {
        {"  \u2014 ", false},    {"\u00BD", false},
        {"\U0001F600!", false},  {"\U00010000", true},  // a Linear B syllable
        {"\xED\xA0\x80", false},                        // an encoded surrogate
        {"\u0661", true},        {"\u00E9", true},
        {"\u0301", true},        {"7", true},
    };
    for (auto& c : cases) EXPECT_EQ(containsLetterOrDigit(c.text), c.expected);
}

TEST(Utf16Text, ConvertsWithReplacementOfMalformedSequences) {
    EXPECT_EQ(toUtf8(u"a\xD800"
                     u"b\xDC00"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(u"\U0001F600\u00E9"), "\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_EQ(toUtf16("\xF0\x9F\x98\x80\xC3\xA9"), u"\U0001F600\u00E9");
    EXPECT_EQ(toUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(toUtf16("\xED\xA0\x80z"), u"\uFFFD\uFFFD\uFFFDz");  // an encoded surrogate
    EXPECT_EQ(toUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");              // an overlong slash
}

}  // namespace
}  // namespace tralune
