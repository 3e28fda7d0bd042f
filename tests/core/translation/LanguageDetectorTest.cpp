#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/PreferredLanguages.h"
#include "core/runtime/TextUtil.h"
#include "core/translation/Cld2LanguageRecognizer.h"
#include "core/translation/LanguageDetector.h"

namespace tralune {
namespace {

struct FakeRecognizer : LanguageRecognizer {
    std::vector<LanguageHypothesis> answer;
    mutable std::vector<std::string> seen;
    mutable std::size_t askedMaximum = 0;
    std::vector<LanguageHypothesis> languageHypotheses(std::string_view text,
                                                       std::size_t maximum) const override {
        seen.emplace_back(text);
        askedMaximum = maximum;
        return answer;
    }
};

Language lang(const char* code) {
    return *Language::named(code);
}

TEST(LanguageDetector, TrustsOnlyProbabilitiesAboveTheThreshold) {
    const struct {
        std::vector<LanguageHypothesis> answer;
        std::optional<LanguageTag> expected;
    } cases[] = {
        {{}, std::nullopt},
        {{{"fr", 0.3}}, std::nullopt},
        {{{"fr", 0.31}}, "fr"},
        {{{"sw", 0.9}}, "sw"},  // outside the catalogue, still reported
    };
    for (const auto& c : cases) {
        FakeRecognizer recognizer;
        recognizer.answer = c.answer;
        EXPECT_EQ(LanguageDetector::detect("Bonjour tout le monde", recognizer), c.expected);
        EXPECT_EQ(recognizer.askedMaximum, 1U);
    }
}

TEST(LanguageDetector, LooksAtTheFirst600CharactersOnly) {
    FakeRecognizer recognizer;
    recognizer.answer = {{"en", 0.9}};
    std::string text;
    for (int i = 0; i < 5000; ++i) text += i < 600 ? "e\u0301" : "x";
    LanguageDetector::detect(text, recognizer);
    LanguageDetector::detect("short", recognizer);
    ASSERT_EQ(recognizer.seen.size(), 2U);
    EXPECT_EQ(graphemeCount(recognizer.seen[0]), 600U);
    EXPECT_EQ(recognizer.seen[0].find('x'), std::string::npos);
    EXPECT_EQ(recognizer.seen[1], "short");
}

TEST(LanguageDetector, RecognisesRealSentencesWithCld2) {
    const struct {
        const char* text;
        std::optional<LanguageTag> expected;
    } cases[] = {
        {"The quick brown fox jumps over the lazy dog while the farmer watches from the porch.",
         "en"},
        {"Le renard brun rapide saute par-dessus le chien paresseux pendant que le fermier "
         "regarde.",
         "fr"},
        {"这是一个简单的句子，用来测试语言检测是否能够正确识别简体中文的文本内容。", "zh-Hans"},
        {"這是一個簡單的句子，用來測試語言檢測是否能夠正確識別繁體中文的文本內容。", "zh-Hant"},
        {"これは言語検出が正しく機能するかどうかを確認するための簡単な日本語の文です。", "ja"},
        {"Dette er en enkel setning som brukes til å teste om språkgjenkjenningen fungerer på "
         "norsk.",
         "nb"},
        {"זהו משפט פשוט בעברית כדי לבדוק את זיהוי השפה בצורה נכונה לחלוטין.", "he"},
        {"", std::nullopt},
        {"Hello", std::nullopt},  // a single word is no reliable answer
        {"12345 !!! ???", std::nullopt},
        {"\xff\xfe not text \xff", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageDetector::detect(c.text), c.expected) << c.text;
    // Every catalogue language detected is one `matching` knows.
    EXPECT_EQ(Language::matching(*LanguageDetector::detect(cases[5].text))->englishName,
              "Norwegian");
}

TEST(LanguageDetector, MapsCld2CodesToCatalogueTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh", "zh-Hans"}, {"zh-Hant", "zh-Hant"}, {"no", "nb"}, {"iw", "he"}, {"jw", "jv"},
        {"en", "en"},      {"sw", "sw"},           {"un", ""},   {"xxx", ""},  {"", ""},
    };
    for (const auto& [cld2, tag] : cases) EXPECT_EQ(Cld2LanguageRecognizer::tagForCode(cld2), tag);
}

TEST(LanguageDetector, PickTargetSkipsTheSourceLanguage) {
    const struct {
        std::optional<LanguageTag> source;
        std::vector<Language> targets;
        std::optional<const char*> expected;
    } cases[] = {
        {"en", {lang("en")}, std::nullopt},
        {"en", {lang("en"), lang("ja")}, "ja"},
        {std::nullopt, {lang("de"), lang("fr")}, "de"},
        {std::nullopt, {}, std::nullopt},
        {"en", {}, std::nullopt},
        {"zh-Hant", {lang("zh-Hans"), lang("en")}, "zh-Hans"},
        {"zh-Hans", {lang("zh-Hans"), lang("zh-Hant")}, "zh-Hant"},
        {"sw", {lang("en"), lang("zh-Hans")}, "en"},
        {"fr", {lang("en"), lang("zh-Hans")}, "en"},
        {"en", {lang("en"), lang("zh-Hans")}, "zh-Hans"},
    };
    for (const auto& c : cases) {
        const auto picked = LanguageDetector::pickTarget(c.source, c.targets);
        if (c.expected) {
            ASSERT_TRUE(picked) << c.source.value_or("none");
            EXPECT_EQ(picked->code, *c.expected);
        } else {
            EXPECT_FALSE(picked) << c.source.value_or("none");
        }
    }
}

struct ListedLanguages : PreferredLanguages {
    std::vector<std::string> list;
    std::vector<std::string> preferredLanguages() const override { return list; }
};

TEST(Language, SystemPreferredFollowsTheIdentifierRules) {
    const struct {
        std::vector<std::string> identifiers;
        std::vector<std::string> codes;
    } cases[] = {
        {{"zh-HK"}, {"zh-Hant"}},
        {{"zh-Hant-CN"}, {"zh-Hant"}},
        {{"zh-CN"}, {"zh-Hans"}},
        {{"zh"}, {"zh-Hans"}},
        {{"zh-MO"}, {"zh-Hant"}},
        {{"zh-Hans-TW"}, {"zh-Hant"}},  // any script but Hant: the region decides
        {{"no-NO"}, {"nb"}},
        {{"nb-NO"}, {"nb"}},
        {{"en-US", "en-GB", "de-DE"}, {"en", "de"}},
        {{"sw-KE"}, {}},
        {{}, {}},
        {{"fr_CA", "pt-BR", "fr"}, {"fr", "pt"}},
        {{"sr-Latn-RS", "x-private", "", "ja-JP"}, {"ja"}},
    };
    for (const auto& c : cases) {
        ListedLanguages system;
        system.list = c.identifiers;
        std::vector<std::string> codes;
        for (const auto& l : Language::systemPreferred(system)) codes.push_back(l.code);
        EXPECT_EQ(codes, c.codes) << (c.identifiers.empty() ? "" : c.identifiers[0]);
    }
}

}  // namespace
}  // namespace tralune
