#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/HttpClient.h"
#include "core/translation/Language.h"
#include "core/translation/Provider.h"
#include "core/translation/TranslationTypes.h"

namespace tralune {

// How one provider is reached with one key: the Responses endpoint, the headers of every
// request and the inactivity limit.
struct ClientConfiguration {
    std::string responsesURL;
    std::vector<std::pair<std::string, std::string>> headers;
    Duration inactivityLimit = seconds(45);

    HttpRequest request(std::string body) const;
};

// Builds the configuration from the provider's connection settings. `apiURL` (the
// TRALUNE_API_URL override, e.g. "http://127.0.0.1:8089") replaces scheme, host and port; the
// base path stays.
ClientConfiguration makeClientConfiguration(Provider provider, std::string_view key,
                                            std::optional<std::string_view> apiURL,
                                            Duration inactivityLimit);

// "Japanese (ja)": the English name and the code in parentheses.
std::string targetLabel(const Language& target);
std::string textInstructions(const Language& target);
std::string imageInstructions(const Language& target);

// The JSON body of one translation attempt; `effort` empty means no reasoning setting.
std::string translationBody(const TranslationInput& input, const Language& target,
                            Provider provider, std::string_view model,
                            std::optional<std::string_view> effort);
// The connection check's small request.
std::string verificationBody(Provider provider, std::string_view model);

// True when the key holds a character that must never reach an HTTP header.
bool hasControlCharacter(std::string_view key);

}  // namespace tralune
