#include <gtest/gtest.h>

#include <string>

#include "core/runtime/TextUtil.h"

namespace tralune {
namespace {

TEST(TextUtil, TrimsEveryUnicodeWhiteSpaceAtBothEndsOnly) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"  \t\r\n", ""},
        {"  key  ", "key"},
        {"\u00a0\u0085key\u2028\u3000", "key"},
        {"\u2029\u202f\u205f\u1680a b\u2003", "a b"},
        {"\nline one\nline two\n", "line one\nline two"},
        {"\u200bkey\u200b", "\u200bkey\u200b"},  // zero-width space is not White_Space
        {" \xff ", "\xff"},                      // ill-formed bytes are kept
        {"\xc2", "\xc2"},                        // truncated sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimWhitespace(c.in), c.out) << c.in;
        EXPECT_EQ(isWhitespaceOnly(c.in), c.out.empty()) << c.in;
    }
}

TEST(TextUtil, ValidatesUtf8) {
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("plain ascii"));
    EXPECT_TRUE(isValidUtf8("简体中文 🇳🇴"));
    EXPECT_FALSE(isValidUtf8("\xff"));
    EXPECT_FALSE(isValidUtf8("abc\xe4\xb8"));          // truncated at the end
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));         // surrogate
    EXPECT_FALSE(isValidUtf8("\xc0\xaf"));             // overlong
    EXPECT_TRUE(isValidUtf8(std::string("a\0b", 3)));  // NUL is a character
}

TEST(TextUtil, CountsUserPerceivedCharacters) {
    const struct {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"e\u0301", 1},          // combining accent
        {"\r\n", 1},             // CR LF is one
        {"🇳🇴🇫🇷", 2},             // flags
        {"👨\u200d👩\u200d👧", 1},  // joined family
        {"简体中文", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
}

TEST(TextUtil, PrefixNeverSplitsACharacter) {
    EXPECT_EQ(graphemePrefix("héllo", 2), "hé");
    EXPECT_EQ(graphemePrefix("e\u0301e\u0301e\u0301", 2), "e\u0301e\u0301");
    EXPECT_EQ(graphemePrefix("🇳🇴🇫🇷", 1), "🇳🇴");
    EXPECT_EQ(graphemePrefix("short", 600), "short");
    EXPECT_EQ(graphemePrefix("abc", 0), "");
    EXPECT_EQ(graphemeSuffix("a🇳🇴e\u0301", 2), "🇳🇴e\u0301");
    EXPECT_EQ(graphemeSuffix("abc", 5), "abc");
    EXPECT_EQ(graphemeSuffix("abc", 0), "");

    std::string longText;
    for (int i = 0; i < 5000; ++i) longText += "é";
    const auto prefix = graphemePrefix(longText, 600);
    EXPECT_EQ(prefix.size(), 1200U);
    EXPECT_EQ(graphemeCount(prefix), 600U);
}

TEST(TextUtil, NamesLanguagesInTheGivenInterfaceLocale) {
    const struct {
        const char* tag;
        const char* locale;
        const char* name;
    } cases[] = {
        {"fr", "en", "French"},
        {"fr", "de_DE.UTF-8", "Französisch"},
        {"de", "fr-FR", "allemand"},
        {"ja", "C", "Japanese"},
        {"ja", "", "Japanese"},
        {"nb", "POSIX", "Norwegian Bokmål"},
        {"zh-Hant", "en_US", "Chinese (Traditional)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageDisplayName(c.tag, c.locale), c.name) << c.tag << " in " << c.locale;
    }
    EXPECT_EQ(languageDisplayName("", "en"), "");
}

}  // namespace
}  // namespace tralune
