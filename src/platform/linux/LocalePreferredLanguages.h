#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/PreferredLanguages.h"

namespace tralune::linux_desktop {

// The user's languages from the locale environment: LANGUAGE (colon-separated, most
// preferred first), else the first set of LC_ALL, LC_MESSAGES and LANG.
class LocalePreferredLanguages final : public PreferredLanguages {
public:
    using Lookup = std::function<std::optional<std::string>(const char* name)>;
    // Reads the process environment unless told otherwise.
    explicit LocalePreferredLanguages(Lookup lookup = {});

    std::vector<std::string> preferredLanguages() const override;

    // A POSIX locale name as a language identifier: "zh_TW.UTF-8" is "zh-TW", "sr_RS@latin" is
    // "sr-Latn-RS". "C", "POSIX" (with any codeset) and malformed names give nothing.
    static std::optional<std::string> identifierForLocaleName(std::string_view name);

private:
    Lookup lookup_;
};

}  // namespace tralune::linux_desktop
