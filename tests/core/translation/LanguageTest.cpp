#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "core/translation/Language.h"

namespace tralune {
namespace {

TEST(Language, CatalogueHasTheFixedOrderAndTagsEqualToCodes) {
    const std::vector<std::string> codes = {
        "zh-Hans", "zh-Hant", "en", "ja", "ko", "fr", "de", "es", "pt", "it",
        "ru",      "uk",      "pl", "nl", "sv", "da", "nb", "fi", "cs", "el",
        "tr",      "ar",      "he", "fa", "hi", "th", "vi", "id", "ms"};
    const auto& all = Language::all();
    ASSERT_EQ(all.size(), codes.size());
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].code, codes[i]) << i;
        EXPECT_EQ(all[i].nlLanguage, all[i].code);
        EXPECT_EQ(all[i].id(), all[i].code);
        EXPECT_TRUE(seen.insert(all[i].code).second) << "duplicate " << all[i].code;
    }
    EXPECT_EQ(all[0].nativeName, "简体中文");
    EXPECT_EQ(all[1].englishName, "Chinese (Traditional)");
    EXPECT_EQ(all[16].nativeName, "Norsk bokmål");
    EXPECT_EQ(all[16].englishName, "Norwegian");
    EXPECT_EQ(all[27].nativeName, "Bahasa Indonesia");
    EXPECT_EQ(all[28].englishName, "Malay");
}

TEST(Language, NamedIsExactAndCaseSensitive) {
    const struct {
        const char* code;
        const char* englishName;  // nullptr: none
    } cases[] = {
        {"nb", "Norwegian"}, {"zh-Hant", "Chinese (Traditional)"},
        {"en", "English"},   {"ms", "Malay"},
        {"zh", nullptr},     {"no", nullptr},
        {"EN", nullptr},     {"zh-hans", nullptr},
        {"", nullptr},       {"en ", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = Language::named(c.code);
        if (c.englishName) {
            ASSERT_TRUE(found) << c.code;
            EXPECT_EQ(found->englishName, c.englishName);
        } else {
            EXPECT_FALSE(found) << c.code;
        }
    }
}

TEST(Language, MatchingFindsTheRecogniserTagOrNothing) {
    EXPECT_EQ(Language::matching("ja")->englishName, "Japanese");
    EXPECT_EQ(Language::matching("zh-Hans")->code, "zh-Hans");
    EXPECT_FALSE(Language::matching("zh"));
    EXPECT_FALSE(Language::matching("sw"));
    EXPECT_FALSE(Language::matching(""));
}

TEST(Language, EqualityAndHashCoverEveryField) {
    const Language en = *Language::named("en");
    Language renamed = en;
    renamed.nativeName = "Anglais";
    EXPECT_EQ(en, *Language::matching("en"));
    EXPECT_NE(en, renamed);
    std::unordered_set<Language> set(Language::all().begin(), Language::all().end());
    EXPECT_EQ(set.size(), 29U);
    EXPECT_TRUE(set.contains(en));
    EXPECT_FALSE(set.contains(renamed));
}

}  // namespace
}  // namespace tralune
