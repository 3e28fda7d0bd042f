#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/translation/Provider.h"

namespace tralune {
namespace {

TEST(Provider, TableValuesInOrder) {
    const struct {
        Provider provider;
        const char* raw;
        const char* display;
        const char* env;
        const char* model;
    } rows[] = {
        {Provider::openRouter, "openrouter", "OpenRouter", "OPENROUTER_API_KEY",
         "google/gemini-3.5-flash-lite"},
        {Provider::openAI, "openai", "OpenAI", "OPENAI_API_KEY", "gpt-5.6-luna"},
        {Provider::deepSeek, "deepseek", "DeepSeek", "DEEPSEEK_API_KEY", "deepseek-flash"},
    };
    ASSERT_EQ(Provider::all().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        EXPECT_EQ(Provider::all()[i], r.provider);
        EXPECT_EQ(r.provider.rawValue(), r.raw);
        EXPECT_EQ(r.provider.id(), r.raw);
        EXPECT_EQ(r.provider.displayName(), r.display);
        EXPECT_EQ(r.provider.environmentVariable(), r.env);
        EXPECT_EQ(r.provider.defaultModel(), r.model);
        EXPECT_EQ(Provider::fromRawValue(r.raw), r.provider);
        EXPECT_TRUE(r.provider.keysURL().starts_with("https://"));
    }
    for (const char* unknown : {"", "OpenAI", "open-ai", "anthropic", "openai "}) {
        EXPECT_FALSE(Provider::fromRawValue(unknown)) << unknown;
    }
}

TEST(Provider, ModelTrimsTheOverrideOrFallsBackToTheDefault) {
    const Provider p = Provider::openAI;
    EXPECT_EQ(p.model(), "gpt-5.6-luna");
    EXPECT_EQ(p.model(""), "gpt-5.6-luna");
    EXPECT_EQ(p.model("  \n\t\r\n "), "gpt-5.6-luna");
    EXPECT_EQ(p.model("\u00a0\u3000"), "gpt-5.6-luna");
    EXPECT_EQ(p.model(" my/model "), "my/model");
    EXPECT_EQ(p.model("\nmy model\n"), "my model");
}

TEST(Provider, ConnectionSettings) {
    const auto router = Provider(Provider::openRouter).connection();
    EXPECT_EQ(router.host, "openrouter.ai");
    EXPECT_EQ(router.port, 443);
    EXPECT_EQ(router.timeoutSeconds, 45);
    EXPECT_EQ(router.responsesPath(), "/api/v1/responses");
    ASSERT_EQ(router.extraHeaders.size(), 2U);
    EXPECT_EQ(router.extraHeaders[0], (std::pair<std::string, std::string>{"X-Title", "Tralune"}));
    EXPECT_EQ(router.extraHeaders[1].first, "HTTP-Referer");
    EXPECT_EQ(router.extraHeaders[1].second, kProjectPageURL);

    const auto openAI = Provider(Provider::openAI).connection();
    EXPECT_EQ(openAI.host, "api.openai.com");
    EXPECT_EQ(openAI.responsesPath(), "/v1/responses");
    EXPECT_TRUE(openAI.extraHeaders.empty());

    const auto deepSeek = Provider(Provider::deepSeek).connection();
    EXPECT_EQ(deepSeek.host, "api.deepseek.com");
    EXPECT_EQ(deepSeek.responsesPath(), "/responses");
    EXPECT_TRUE(deepSeek.extraHeaders.empty());
}

TEST(Provider, OrdersAsAMapKey) {
    std::map<Provider, std::string> m{{Provider::deepSeek, "d"}, {Provider::openRouter, "r"}};
    EXPECT_EQ(m.begin()->first, Provider::openRouter);
    EXPECT_NE(Provider(Provider::openAI), Provider::deepSeek);
}

}  // namespace
}  // namespace tralune
