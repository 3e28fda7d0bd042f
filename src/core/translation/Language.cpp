#include "core/translation/Language.h"

#include <unicode/locid.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "core/platform/PreferredLanguages.h"

namespace tralune {

namespace {

std::vector<Language> makeCatalogue() {
    // In every row the recogniser tag equals the code.
    const struct {
        const char* code;
        const char* nativeName;
        const char* englishName;
    } rows[] = {
        {"zh-Hans", "简体中文", "Chinese (Simplified)"},
        {"zh-Hant", "繁體中文", "Chinese (Traditional)"},
        {"en", "English", "English"},
        {"ja", "日本語", "Japanese"},
        {"ko", "한국어", "Korean"},
        {"fr", "Français", "French"},
        {"de", "Deutsch", "German"},
        {"es", "Español", "Spanish"},
        {"pt", "Português", "Portuguese"},
        {"it", "Italiano", "Italian"},
        {"ru", "Русский", "Russian"},
        {"uk", "Українська", "Ukrainian"},
        {"pl", "Polski", "Polish"},
        {"nl", "Nederlands", "Dutch"},
        {"sv", "Svenska", "Swedish"},
        {"da", "Dansk", "Danish"},
        {"nb", "Norsk bokmål", "Norwegian"},
        {"fi", "Suomi", "Finnish"},
        {"cs", "Čeština", "Czech"},
        {"el", "Ελληνικά", "Greek"},
        {"tr", "Türkçe", "Turkish"},
        {"ar", "العربية", "Arabic"},
        {"he", "עברית", "Hebrew"},
        {"fa", "فارسی", "Persian"},
        {"hi", "हिन्दी", "Hindi"},
        {"th", "ไทย", "Thai"},
        {"vi", "Tiếng Việt", "Vietnamese"},
        {"id", "Bahasa Indonesia", "Indonesian"},
        {"ms", "Bahasa Melayu", "Malay"},
    };
    std::vector<Language> all;
    all.reserve(std::size(rows));
    for (const auto& r : rows) all.push_back(Language{r.code, r.nativeName, r.englishName, r.code});
    return all;
}

const std::unordered_map<std::string_view, const Language*>& byCode() {
    static const auto map = [] {
        std::unordered_map<std::string_view, const Language*> m;
        for (const Language& l : Language::all()) m.emplace(l.code, &l);
        return m;
    }();
    return map;
}

// The catalogue code an identifier stands for, before the catalogue lookup.
std::string codeForIdentifier(const std::string& identifier) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(identifier, status);
    if (U_FAILURE(status) || locale.isBogus())
        locale = icu::Locale::createCanonical(identifier.c_str());
    std::string code = locale.isBogus() ? "" : locale.getLanguage();
    if (code.empty()) return identifier;
    if (code == "zh") {
        const std::string_view script = locale.getScript();
        const std::string_view region = locale.getCountry();
        if (script == "Hant") return "zh-Hant";
        return region == "TW" || region == "HK" || region == "MO" ? "zh-Hant" : "zh-Hans";
    }
    if (code == "no") return "nb";
    return code;
}

}  // namespace

const std::vector<Language>& Language::all() {
    static const std::vector<Language> catalogue = makeCatalogue();
    return catalogue;
}

std::optional<Language> Language::named(std::string_view code) {
    const auto& map = byCode();
    auto it = map.find(code);
    if (it == map.end()) return std::nullopt;
    return *it->second;
}

std::optional<Language> Language::matching(std::string_view tag) {
    const auto& catalogue = all();
    auto it = std::find_if(catalogue.begin(), catalogue.end(),
                           [&](const Language& l) { return l.nlLanguage == tag; });
    if (it == catalogue.end()) return std::nullopt;
    return *it;
}

std::vector<Language> Language::preferredAmong(const std::vector<std::string>& identifiers) {
    std::vector<Language> result;
    for (const std::string& identifier : identifiers) {
        auto language = named(codeForIdentifier(identifier));
        if (language && std::find(result.begin(), result.end(), *language) == result.end()) {
            result.push_back(std::move(*language));
        }
    }
    return result;
}

std::vector<Language> Language::systemPreferred(const PreferredLanguages& system) {
    return preferredAmong(system.preferredLanguages());
}

}  // namespace tralune

std::size_t std::hash<tralune::Language>::operator()(const tralune::Language& l) const noexcept {
    std::size_t seed = 0;
    for (const std::string* field : {&l.code, &l.nativeName, &l.englishName, &l.nlLanguage}) {
        seed ^=
            std::hash<std::string>{}(*field) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}
