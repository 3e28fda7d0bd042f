#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tralune {

class PreferredLanguages;

// A language tag as the language recogniser reports it ("en", "zh-Hans", "nb", …). Tags of
// languages outside the catalogue are valid too.
using LanguageTag = std::string;

// A language Tralune translates into. The catalogue is closed and fixed; `code` is the identity
// and the form stored in settings and history.
struct Language {
    std::string code;
    std::string nativeName;
    std::string englishName;
    LanguageTag nlLanguage;

    const std::string& id() const { return code; }

    bool operator==(const Language&) const = default;

    // The 29 languages, in the order the picker offers them and `matching` searches them.
    static const std::vector<Language>& all();
    // The entry whose code equals `code` exactly (case-sensitive).
    static std::optional<Language> named(std::string_view code);
    // The first entry, in catalogue order, whose recogniser tag equals `tag`.
    static std::optional<Language> matching(std::string_view tag);
    // The catalogue entries for the user's system languages, in the user's order, without
    // duplicates. Read afresh on every call.
    static std::vector<Language> systemPreferred(const PreferredLanguages& system);
    // The same rule over a list of language identifiers ("zh-HK" is Chinese (Traditional),
    // "no-NO" is Norwegian).
    static std::vector<Language> preferredAmong(const std::vector<std::string>& identifiers);
};

}  // namespace tralune

template <>
struct std::hash<tralune::Language> {
    std::size_t operator()(const tralune::Language& l) const noexcept;
};
