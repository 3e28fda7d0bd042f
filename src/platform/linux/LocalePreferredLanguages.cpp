#include "platform/linux/LocalePreferredLanguages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tralune::linux_desktop {

namespace {

bool isAlpha(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

bool isAlnum(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// glibc's script modifiers; other modifiers (euro, valencia, …) do not change the language.
std::string_view scriptForModifier(std::string_view modifier) {
    if (modifier == "latin") return "Latn";
    if (modifier == "cyrillic") return "Cyrl";
    if (modifier == "devanagari") return "Deva";
    return {};
}

}  // namespace

LocalePreferredLanguages::LocalePreferredLanguages(Lookup lookup) : lookup_(std::move(lookup)) {
    if (!lookup_) {
        lookup_ = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (!value) return std::nullopt;
            return std::string(value);
        };
    }
}

std::optional<std::string> LocalePreferredLanguages::identifierForLocaleName(
    std::string_view name) {
    std::string_view modifier;
    if (const auto at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;

    std::string_view language = name;
    std::string_view region;
    if (const auto sep = name.find_first_of("_-"); sep != std::string_view::npos) {
        language = name.substr(0, sep);
        region = name.substr(sep + 1);
        if (!isAlnum(region)) return std::nullopt;
    }
    if (!isAlpha(language) || language.size() < 2 || language.size() > 3) return std::nullopt;

    std::string identifier(language);
    std::transform(identifier.begin(), identifier.end(), identifier.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (const auto script = scriptForModifier(modifier); !script.empty()) {
        identifier += '-';
        identifier += script;
    }
    if (!region.empty()) {
        identifier += '-';
        std::string upper(region);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        identifier += upper;
    }
    return identifier;
}

std::vector<std::string> LocalePreferredLanguages::preferredLanguages() const {
    std::vector<std::string> names;
    const auto language = lookup_("LANGUAGE");
    if (language && !language->empty()) {
        std::string_view rest = *language;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            names.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    } else {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const auto value = lookup_(variable);
            if (value && !value->empty()) {
                names.push_back(*value);
                break;
            }
        }
    }
    std::vector<std::string> identifiers;
    for (const auto& name : names) {
        auto identifier = identifierForLocaleName(name);
        if (identifier &&
            std::find(identifiers.begin(), identifiers.end(), *identifier) == identifiers.end()) {
            identifiers.push_back(std::move(*identifier));
        }
    }
    return identifiers;
}

}  // namespace tralune::linux_desktop
