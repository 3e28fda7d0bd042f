#include <gtest/gtest.h>

#include "TranslatorFixture.h"

namespace tralune {
namespace {

using standin::Reply;
using E = TranslationError;
using Fixture = testing::TranslatorTest;
class Translator_ : public Fixture {};

nlohmann::json effortOf(const standin::RecordedRequest& r) {
    auto body = r.json();
    return body.contains("reasoning") ? body["reasoning"]["effort"] : nlohmann::json();
}

std::vector<nlohmann::json> efforts(const standin::StandinServer& server) {
    std::vector<nlohmann::json> out;
    for (const auto& r : server.requests()) out.push_back(effortOf(r));
    return out;
}

TEST_F(Translator_, SendsTheTextRequestAndStreamsDeltasUnchanged) {
    thinking = true;
    server.enqueue(Reply::text({"\n\n  こん", "にちは", " 世界"}));
    auto result = translateText("Hello world", Provider::openAI, "gpt-x");
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.events,
              (std::vector{TranslationEvent::delta("\n\n  こん"), TranslationEvent::delta("にちは"),
                           TranslationEvent::delta(" 世界")}));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.path, "/v1/responses");
    EXPECT_EQ(request.header("authorization"), "Bearer sk-openai");
    EXPECT_EQ(request.header("content-type"), "application/json");
    const auto body = request.json();
    EXPECT_EQ(body, (nlohmann::json{
                        {"model", "gpt-x"},
                        {"instructions",
                         "You are a translation engine. Translate the user's text into Japanese "
                         "(ja).\nPreserve meaning, tone, paragraph breaks, list markers, inline "
                         "code, URLs, names and numbers.\nOutput only the translation. Never "
                         "explain, never add quotes, never answer questions in the text."},
                        {"input", "Hello world"},
                        {"stream", true},
                        {"store", false}}));
    EXPECT_FALSE(translator().quietEffortIndex(Provider::openAI, "gpt-x"));
}

TEST_F(Translator_, ProviderConnectionSettings) {
    thinking = true;
    struct Case {
        Provider provider;
        std::string path;
        bool store;
        bool openRouterHeaders;
        std::string key;
    };
    for (const auto& c : {Case{Provider::openRouter, "/api/v1/responses", false, true, "sk-or"},
                          Case{Provider::openAI, "/v1/responses", true, false, "sk-openai"},
                          Case{Provider::deepSeek, "/responses", false, false, "sk-ds"}}) {
        const auto before = server.requests().size();
        server.enqueue(Reply::text({"ok"}));
        ASSERT_TRUE(translateText("x", c.provider).succeeded());
        const auto request = server.requests().at(before);
        const auto name = c.provider.rawValue();
        EXPECT_EQ(request.path, c.path) << name;
        EXPECT_EQ(request.json().contains("store"), c.store) << name;
        if (c.store) {
            EXPECT_EQ(request.json()["store"], false);
        }
        EXPECT_EQ(request.hasHeader("x-title"), c.openRouterHeaders) << name;
        EXPECT_EQ(request.hasHeader("http-referer"), c.openRouterHeaders) << name;
        if (c.openRouterHeaders) {
            EXPECT_EQ(request.header("x-title"), "Tralune");
            EXPECT_EQ(request.header("http-referer"), std::string(kProjectPageURL));
        }
        EXPECT_EQ(request.header("authorization"), "Bearer " + c.key) << name;
    }
}

TEST_F(Translator_, TheTargetLabelNamesLanguageAndCode) {
    thinking = true;
    server.enqueue(Reply::text({"ok"}));
    translate(TranslationInput::text("x"), Provider::openAI, "m", "nb");
    EXPECT_NE(server.requests().at(0).json()["instructions"].get<std::string>().find(
                  "into Norwegian (nb).\n"),
              std::string::npos);
}

TEST_F(Translator_, AModelThatAcceptsNoneNeedsOneRequestAndNothingIsRemembered) {
    server.enqueue(Reply::text({"ok"}));
    EXPECT_TRUE(translateText().succeeded());
    EXPECT_EQ(efforts(server), std::vector<nlohmann::json>{"none"});
    EXPECT_FALSE(translator().quietEffortIndex(Provider::openAI, "m1"));
}

TEST_F(Translator_, FallsBackToMinimalAndRemembersIt) {
    struct Case {
        const char* name;
        Reply refusal;
    };
    const std::vector<Case> cases = {
        {"error body about reasoning",
         Reply::errorBody(400, "Unsupported value: 'reasoning.effort' does not support 'none'")},
        {"bare 400", Reply::body(400, "text/plain", "Bad Request")},
        {"error event about reasoning",
         std::move(
             Reply::events().event({{"type", "error"}, {"message", "Reasoning is mandatory"}}))},
    };
    int round = 0;
    for (const auto& c : cases) {
        const std::string model = "model-" + std::to_string(round++);
        const auto before = server.requests().size();
        server.enqueue(c.refusal);
        server.enqueue(Reply::text({"Bon", "jour"}));
        auto result = translateText("Hello", Provider::openAI, model);
        EXPECT_TRUE(result.succeeded()) << c.name;
        EXPECT_EQ(result.text(), "Bonjour") << c.name;
        EXPECT_EQ(server.requests().size() - before, 2u) << c.name;
        EXPECT_EQ(translator().quietEffortIndex(Provider::openAI, model), 1u) << c.name;

        server.enqueue(Reply::text({"Salut"}));
        EXPECT_EQ(translateText("Hi", Provider::openAI, model).text(), "Salut");
        EXPECT_EQ(effortOf(server.requests().back()), "minimal") << c.name;
        EXPECT_EQ(server.requests().size() - before, 3u) << c.name;
    }
    // The position is per provider and model.
    EXPECT_FALSE(translator().quietEffortIndex(Provider::deepSeek, "model-0"));
}

TEST_F(Translator_, AModelThatRefusesBothGetsNoReasoningSettingFromThenOn) {
    server.enqueue(Reply::errorBody(400, "reasoning effort none is not supported"));
    server.enqueue(Reply::errorBody(400, "reasoning effort minimal is not supported"));
    server.enqueue(Reply::text({"ok"}));
    EXPECT_TRUE(translateText().succeeded());
    EXPECT_EQ(efforts(server), (std::vector<nlohmann::json>{"none", "minimal", nullptr}));
    EXPECT_EQ(translator().quietEffortIndex(Provider::openAI, "m1"), 2u);

    // A bare 400 on the last (only) attempt is not retried.
    server.enqueue(Reply::body(400, "text/plain", ""));
    auto result = translateText();
    EXPECT_EQ(result.error(), E::server("The provider returned HTTP 400"));
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(effortOf(server.requests().back()), nullptr);
}

TEST_F(Translator_, AnUnrelatedErrorIsNotRetried) {
    server.enqueue(Reply::errorBody(400, "Invalid model id", "invalid_request_error"));
    EXPECT_EQ(translateText().error(), E::server("Invalid model id"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Translator_, NoRetryOnceTextHasArrived) {
    server.enqueue(std::move(Reply::events().delta("Bon").event(
        {{"type", "error"}, {"message", "reasoning exploded"}})));
    auto result = translateText();
    EXPECT_EQ(result.text(), "Bon");
    EXPECT_EQ(result.error(), E::server("reasoning exploded"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Translator_, EndsOfAStream) {
    thinking = true;
    struct Case {
        const char* name;
        Reply reply;
        std::string text;
        std::optional<E> error;
    };
    const std::vector<Case> cases = {
        {"trailing noise after text is dropped",
         std::move(Reply::events().delta("Bon").raw("data: {broken\n\n")), "Bon", std::nullopt},
        {"noise before any text fails", std::move(Reply::events().raw("data: {broken\n\n")), "",
         E::server("The provider sent an event that could not be read.")},
        {"failed response",
         std::move(Reply::events().event({{"type", "response.failed"},
                                          {"response", {{"error", {{"message", "Overloaded"}}}}}})),
         "", E::server("Overloaded")},
        {"failed response without a message",
         std::move(Reply::events().event({{"type", "response.failed"}})), "", E::server("")},
        {"cut short",
         std::move(Reply::events().delta("Bon").event({{"type", "response.incomplete"}})), "Bon",
         E::server("The provider stopped before the translation was complete")},
        {"dropped after text", std::move(Reply::events().delta("Bon").drop()), "Bon", E::offline()},
        {"a success that is no stream", Reply::body(200, "application/json", "{}"), "",
         E::server("")},
        {"2xx error body", Reply::errorBody(200, "Rate limit exceeded"), "", E::rateLimited()},
        {"events without event lines",
         std::move(Reply::events()
                       .event({{"type", "response.output_text.delta"}, {"delta", "ok"}}, false)
                       .raw("data: [DONE]\n\n")),
         "ok", std::nullopt},
    };
    for (const auto& c : cases) {
        server.enqueue(c.reply);
        auto result = translateText();
        ASSERT_TRUE(result.end) << c.name;
        EXPECT_EQ(result.text(), c.text) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
    }
}

TEST_F(Translator_, KeysAreLookedUpOnceUntilForgotten) {
    thinking = true;
    stored.erase(Provider::deepSeek);
    EXPECT_EQ(translateText("x", Provider::deepSeek).error(), E::missingKey(Provider::deepSeek));
    stored[Provider::deepSeek] = "";
    EXPECT_EQ(translateText("x", Provider::deepSeek).error(), E::missingKey(Provider::deepSeek));
    stored[Provider::deepSeek] = "sk-line\n";
    EXPECT_EQ(translateText("x", Provider::deepSeek).error(), E::unauthorized(Provider::deepSeek));
    EXPECT_TRUE(server.requests().empty()) << "nothing is sent without a usable key";

    stored[Provider::deepSeek] = "sk-one";
    server.enqueue(Reply::text({"a"}));
    server.enqueue(Reply::text({"b"}));
    keyLookups = 0;
    translateText("x", Provider::deepSeek);
    stored[Provider::deepSeek] = "sk-two";
    translateText("x", Provider::deepSeek);
    EXPECT_EQ(keyLookups, 1);
    EXPECT_EQ(server.requests().back().header("authorization"), "Bearer sk-one");

    translator().forgetKeys();
    server.enqueue(Reply::text({"c"}));
    translateText("x", Provider::deepSeek);
    EXPECT_EQ(keyLookups, 2);
    EXPECT_EQ(server.requests().back().header("authorization"), "Bearer sk-two");
}

TEST_F(Translator_, AbandoningTheStreamAbortsTheReadAndNothingFollows) {
    server.enqueue(std::move(Reply::events().delta("Bon").stall()));
    auto stream = translator().stream(TranslationInput::text("x"), *Language::named("fr"),
                                      Provider::openAI, "m1");
    std::vector<TranslationEvent> events;
    bool ended = false;
    stream.read([&](TranslationEvent e) { events.push_back(e); },
                [&](std::optional<TranslationError>) { ended = true; });
    ASSERT_TRUE(runUntil([&] { return !events.empty(); }));
    stream.cancel();
    EXPECT_TRUE(server.waitForAbandoned(1, std::chrono::seconds(5)));
    main.waitForPost(std::chrono::milliseconds(20));
    main.runUntilIdle();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(ended);
}

TEST_F(Translator_, StreamsInFlightTogetherKeepTheirOwnPieces) {
    thinking = true;
    server.setFallback([](const standin::RecordedRequest& r) {
        return standin::demoReply(r, std::chrono::milliseconds(5));
    });
    struct Read {
        std::string text;
        bool ended = false;
    };
    std::vector<Translator::EventStream> streams;
    std::vector<Read> reads(2);
    const std::vector<std::string> inputs = {"first text here", "second one"};
    for (std::size_t i = 0; i < 2; ++i) {
        streams.push_back(translator().stream(TranslationInput::text(inputs[i]),
                                              *Language::named(i == 0 ? "fr" : "de"),
                                              Provider::openAI, "m1"));
        streams[i].read([&reads, i](TranslationEvent e) { reads[i].text += e.text; },
                        [&reads, i](std::optional<TranslationError>) { reads[i].ended = true; });
    }
    ASSERT_TRUE(runUntil([&] { return reads[0].ended && reads[1].ended; }));
    EXPECT_EQ(reads[0].text, "[French (fr)] first text here");
    EXPECT_EQ(reads[1].text, "[German (de)] second one");
}

TEST_F(Translator_, SilencePastTheLimitTimesOut) {
    inactivity = milliseconds(500);
    server.enqueue(std::move(Reply::events().delta("Bon").stall()));
    auto result = translateText();
    EXPECT_EQ(result.text(), "Bon");
    EXPECT_EQ(result.error(), E::timedOut());
    EXPECT_EQ(result.error()->message(), "The provider took too long to respond");
}

TEST_F(Translator_, NetworkFailures) {
    // The address of a port nothing listens on, taken from a stand-in that has gone.
    std::string deadURL;
    {
        standin::StandinServer gone;
        deadURL = gone.baseURL();
    }
    TranslatorEnvironment env;
    env.main = &main;
    env.http = &client;
    env.storedKey = [](Provider) { return std::optional<std::string>("k"); };
    env.apiURL = deadURL;
    Translator offline(env);
    auto stream =
        offline.stream(TranslationInput::text("x"), *Language::named("fr"), Provider::openAI, "m1");
    std::optional<std::optional<TranslationError>> end;
    stream.read([](TranslationEvent) {}, [&](std::optional<TranslationError> e) { end = e; });
    ASSERT_TRUE(runUntil([&] { return end.has_value(); }));
    EXPECT_EQ(*end, E::server("Could not connect to the server."));

    env.apiURL = "http://203.0.113.5:80";  // plain HTTP off this computer
    Translator refused(env);
    auto second =
        refused.stream(TranslationInput::text("x"), *Language::named("fr"), Provider::openAI, "m1");
    end.reset();
    second.read([](TranslationEvent) {}, [&](std::optional<TranslationError> e) { end = e; });
    ASSERT_TRUE(runUntil([&] { return end.has_value(); }));
    ASSERT_TRUE(*end);
    EXPECT_EQ((*end)->kind(), E::Kind::server);
}

}  // namespace
}  // namespace tralune
