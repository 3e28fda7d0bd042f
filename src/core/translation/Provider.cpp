#include "core/translation/Provider.h"

#include "core/runtime/TextUtil.h"

namespace tralune {

namespace {

struct Row {
    std::string_view rawValue;
    std::string_view displayName;
    std::string_view environmentVariable;
    std::string_view defaultModel;
    std::string_view keysURL;
    std::string_view host;
    std::string_view basePath;
};

constexpr std::array<Row, 3> kRows{{
    {"openrouter", "OpenRouter", "OPENROUTER_API_KEY", "google/gemini-3.5-flash-lite",
     "https://openrouter.ai/settings/keys", "openrouter.ai", "/api/v1"},
    {"openai", "OpenAI", "OPENAI_API_KEY", "gpt-5.6-luna", "https://platform.openai.com/api-keys",
     "api.openai.com", "/v1"},
    {"deepseek", "DeepSeek", "DEEPSEEK_API_KEY", "deepseek-flash",
     "https://platform.deepseek.com/api_keys", "api.deepseek.com", ""},
}};

const Row& row(Provider p) {
    return kRows[p.value()];
}

}  // namespace

const std::array<Provider, 3>& Provider::all() {
    static constexpr std::array<Provider, 3> providers{openRouter, openAI, deepSeek};
    return providers;
}

std::optional<Provider> Provider::fromRawValue(std::string_view rawValue) {
    for (Provider p : all()) {
        if (p.rawValue() == rawValue) return p;
    }
    return std::nullopt;
}

std::string_view Provider::rawValue() const {
    return row(*this).rawValue;
}
std::string_view Provider::displayName() const {
    return row(*this).displayName;
}
std::string_view Provider::environmentVariable() const {
    return row(*this).environmentVariable;
}
std::string_view Provider::defaultModel() const {
    return row(*this).defaultModel;
}
std::string_view Provider::keysURL() const {
    return row(*this).keysURL;
}

std::string Provider::model(std::optional<std::string_view> override) const {
    if (override) {
        std::string trimmed = trimWhitespace(*override);
        if (!trimmed.empty()) return trimmed;
    }
    return std::string(defaultModel());
}

ProviderConnection Provider::connection() const {
    ProviderConnection c;
    c.host = row(*this).host;
    c.basePath = row(*this).basePath;
    if (value_ == openRouter) {
        c.extraHeaders = {{"X-Title", "Tralune"}, {"HTTP-Referer", std::string(kProjectPageURL)}};
    }
    return c;
}

}  // namespace tralune
