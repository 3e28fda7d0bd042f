#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "core/translation/ResponsesRequest.h"

namespace tralune {
namespace {

TEST(MakeClient, EndpointsHeadersAndTheAddressOverride) {
    struct Case {
        Provider provider;
        std::optional<std::string_view> apiURL;
        std::string url;
    };
    const std::vector<Case> cases = {
        {Provider::openRouter, std::nullopt, "https://openrouter.ai/api/v1/responses"},
        {Provider::openAI, std::nullopt, "https://api.openai.com/v1/responses"},
        {Provider::deepSeek, std::nullopt, "https://api.deepseek.com/responses"},
        {Provider::openRouter, "http://127.0.0.1:8089", "http://127.0.0.1:8089/api/v1/responses"},
        {Provider::openAI, "http://localhost:9/ignored/path", "http://localhost:9/v1/responses"},
        {Provider::deepSeek, "https://proxy.example:8443/", "https://proxy.example:8443/responses"},
        {Provider::openAI, "", "https://api.openai.com/v1/responses"},
    };
    for (const auto& c : cases) {
        const auto config = makeClientConfiguration(c.provider, "sk-1", c.apiURL, seconds(45));
        EXPECT_EQ(config.responsesURL, c.url);
        const auto request = config.request("{}");
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.inactivityLimit, seconds(45));
        EXPECT_EQ(request.method, "POST");
        std::map<std::string, std::string> headers(request.headers.begin(), request.headers.end());
        EXPECT_EQ(headers["Authorization"], "Bearer sk-1");
        EXPECT_EQ(headers["Content-Type"], "application/json");
        EXPECT_EQ(headers.contains("X-Title"), c.provider == Provider::openRouter);
    }
}

TEST(RequestBody, IllFormedTextIsSentWithReplacementsInsteadOfFailing) {
    const auto body = translationBody(TranslationInput::text("caf\xC3 ok"), *Language::named("fr"),
                                      Provider::deepSeek, "m", std::nullopt);
    const auto json = nlohmann::json::parse(body);
    EXPECT_EQ(json["input"], "caf\xEF\xBF\xBD ok");
    EXPECT_FALSE(json.contains("reasoning"));
    EXPECT_FALSE(json.contains("store"));
}

TEST(RequestBody, ControlCharactersInKeys) {
    EXPECT_TRUE(hasControlCharacter("sk-1\n"));
    EXPECT_TRUE(hasControlCharacter("sk\r-1"));
    EXPECT_TRUE(hasControlCharacter(std::string("sk\0", 3)));
    EXPECT_FALSE(hasControlCharacter("sk-ÄÖ-1"));
}

}  // namespace
}  // namespace tralune
