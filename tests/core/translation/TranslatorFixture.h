#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "core/translation/Translator.h"

namespace tralune::testing {

// A translator wired to the real curl client and an in-process stand-in provider.
class TranslatorTest : public NetworkTest {
protected:
    struct Result {
        std::vector<TranslationEvent> events;
        std::optional<std::optional<TranslationError>> end;  // outer: the stream ended
        std::string text() const {
            std::string out;
            for (const auto& e : events) {
                if (e.kind == TranslationEvent::Kind::delta) out += e.text;
            }
            return out;
        }
        bool succeeded() const { return end && !*end; }
        std::optional<TranslationError> error() const { return end ? *end : std::nullopt; }
    };

    Translator& translator() {
        if (!translator_) {
            TranslatorEnvironment env;
            env.main = &main;
            env.http = &client;
            env.storedKey = [this](Provider p) -> std::optional<std::string> {
                ++keyLookups;
                auto it = stored.find(p);
                return it == stored.end() ? std::nullopt : std::optional(it->second);
            };
            env.thinkingEnabled = [this] { return thinking; };
            env.apiURL = server.baseURL();
            env.inactivityLimit = inactivity;
            translator_ = std::make_unique<Translator>(std::move(env));
        }
        return *translator_;
    }

    Result translate(TranslationInput input, Provider provider = Provider::openAI,
                     std::string model = "m1", std::string target = "ja") {
        auto stream = translator().stream(std::move(input), *Language::named(target), provider,
                                          std::move(model));
        Result result;
        stream.read([&](TranslationEvent e) { result.events.push_back(std::move(e)); },
                    [&](std::optional<TranslationError> e) { result.end = std::move(e); });
        EXPECT_TRUE(runUntil([&] { return result.end.has_value(); })) << "the stream never ended";
        return result;
    }
    Result translateText(std::string text = "こんにちは", Provider provider = Provider::openAI,
                         std::string model = "m1") {
        return translate(TranslationInput::text(std::move(text)), provider, std::move(model));
    }

    std::map<Provider, std::string> stored{{Provider::openRouter, "sk-or"},
                                           {Provider::openAI, "sk-openai"},
                                           {Provider::deepSeek, "sk-ds"}};
    int keyLookups = 0;
    bool thinking = false;
    Duration inactivity = seconds(45);

private:
    std::unique_ptr<Translator> translator_;
};

}  // namespace tralune::testing
