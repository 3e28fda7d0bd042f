#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tralune {

// How the translator reaches one provider: HTTPS on port 443 to `host`, requests under
// `basePath` (so the Responses endpoint is basePath + "/responses"), with `extraHeaders` added
// to every request next to the bearer token.
struct ProviderConnection {
    std::string host;
    int port = 443;
    std::string basePath;
    std::vector<std::pair<std::string, std::string>> extraHeaders;
    int timeoutSeconds = 45;

    std::string responsesPath() const { return basePath + "/responses"; }
    bool operator==(const ProviderConnection&) const = default;
};

// One of the three translation services. A small value: compare, order (for maps) and copy
// freely; `Provider::openAI` converts implicitly. Switch over `value()`.
class Provider {
public:
    enum Case : std::uint8_t { openRouter, openAI, deepSeek };

    constexpr Provider(Case value) : value_(value) {}  // NOLINT: implicit by design

    // The three providers in their fixed order (lists, detection, the setup screen).
    static const std::array<Provider, 3>& all();
    // Decodes the stored form; an unknown raw value yields no provider.
    static std::optional<Provider> fromRawValue(std::string_view rawValue);

    constexpr Case value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string_view displayName() const;
    std::string_view environmentVariable() const;
    std::string_view defaultModel() const;
    // The trimmed override when it is not empty, else the default model.
    std::string model(std::optional<std::string_view> override = std::nullopt) const;
    // The provider's API-key page, opened so the user can create a key.
    std::string_view keysURL() const;
    ProviderConnection connection() const;

    friend constexpr bool operator==(Provider, Provider) = default;
    friend constexpr auto operator<=>(Provider, Provider) = default;

private:
    Case value_;
};

// The project page OpenRouter is told about in its HTTP-Referer header.
inline constexpr std::string_view kProjectPageURL = "https://tralune.app";

}  // namespace tralune

template <>
struct std::hash<tralune::Provider> {
    std::size_t operator()(tralune::Provider p) const noexcept { return p.value(); }
};
