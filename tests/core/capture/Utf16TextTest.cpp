#include <gtest/gtest.h>

#include "core/capture/Utf16Text.h"

namespace tralune {
namespace {

TEST(Utf16Text, TrimsWhiteSpaceAndLineBreaksOfEveryKindAtBothEndsOnly) {
    EXPECT_EQ(trimmedWhitespaceAndNewlines(u" \t\r\n\u00A0\u2028\u3000\u0085a b\v\f\u2029 "),
              u"a b");
    EXPECT_EQ(trimmedWhitespaceAndNewlines(u"\u200Bx\u200B"), u"\u200Bx\u200B");
    EXPECT_EQ(trimmedWhitespaceAndNewlines(u" \n "), u"");
}

TEST(Utf16Text, LettersMarksAndDecimalDigitsCount) {
    struct {
        std::u16string text;
        bool expected;
    } cases[] = {
        {u"  \u2014 ", false},   {u"\u00BD", false}, {u"\U0001F600!", false},
        {u"\xD800\xDC00", true},  // U+10000, a letter
        {u"\xD800", false},      {u"\u0661", true},  {u"\u00E9", true},
        {u"\u0301", true},       {u"7", true},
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

TEST(Utf16Text, CountsUserPerceivedCharactersAgainstALimit) {
    std::u16string accented;
    for (int i = 0; i < 5000; ++i) accented += u"e\u0301";
    EXPECT_FALSE(exceedsCharacters(accented, 8000));
    EXPECT_TRUE(exceedsCharacters(std::u16string(8001, u'a'), 8000));
    EXPECT_FALSE(exceedsCharacters(std::u16string(8000, u'a'), 8000));
}

}  // namespace
}  // namespace tralune
