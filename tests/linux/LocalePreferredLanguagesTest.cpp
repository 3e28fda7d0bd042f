#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/translation/Language.h"
#include "platform/linux/LocalePreferredLanguages.h"

namespace tralune::linux_desktop {
namespace {

TEST(LocalePreferredLanguages, TurnsPosixLocaleNamesIntoIdentifiers) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"zh_TW.UTF-8", "zh-TW"},
        {"sr_RS@latin", "sr-Latn-RS"},
        {"sr@latin", "sr-Latn"},
        {"de_DE.UTF-8@euro", "de-DE"},
        {"de_DE@euro", "de-DE"},
        {"nb_NO.utf8", "nb-NO"},
        {"en", "en"},
        {"pt_BR", "pt-BR"},
        {"uz_UZ@cyrillic", "uz-Cyrl-UZ"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {".UTF-8", std::nullopt},
        {"e", std::nullopt},
        {"en_", std::nullopt},
        {"12_34", std::nullopt},
        {"en_US/../x", std::nullopt},
    };
    for (const auto& [name, identifier] : cases) {
        EXPECT_EQ(LocalePreferredLanguages::identifierForLocaleName(name), identifier) << name;
    }
}

TEST(LocalePreferredLanguages, ReadsLanguageFirstThenTheFirstSetLocaleVariable) {
    const struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> identifiers;
        std::vector<std::string> catalogue;  // what Language::systemPreferred makes of them
    } cases[] = {
        {{{"LANGUAGE", "zh_TW:en_GB:en:de"}, {"LANG", "fr_FR.UTF-8"}},
         {"zh-TW", "en-GB", "en", "de"},
         {"zh-Hant", "en", "de"}},
        {{{"LANGUAGE", ""}, {"LC_ALL", "no_NO.UTF-8"}, {"LANG", "fr_FR"}}, {"no-NO"}, {"nb"}},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "fr_FR"}}, {"ja-JP"}, {"ja"}},
        {{{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, {"zh-CN"}, {"zh-Hans"}},
        {{{"LANG", "C.UTF-8"}}, {}, {}},
        {{{"LANGUAGE", "C:sw_KE::en_US:en_US"}}, {"sw-KE", "en-US"}, {"en"}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        LocalePreferredLanguages system([&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(system.preferredLanguages(), c.identifiers);
        std::vector<std::string> codes;
        for (const auto& l : Language::systemPreferred(system)) codes.push_back(l.code);
        EXPECT_EQ(codes, c.catalogue);
    }
}

}  // namespace
}  // namespace tralune::linux_desktop
