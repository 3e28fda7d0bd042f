// The translator over the scripted client, in virtual time: what the timing rules mean to a user.
#include <gtest/gtest.h>

#include "core/runtime/VirtualMainQueue.h"
#include "core/translation/Translator.h"
#include "platform/sim/ScriptedHttpClient.h"

namespace tralune {
namespace {

using Response = sim::ScriptedHttpClient::Response;

class TranslatorTiming : public ::testing::Test {
protected:
    TranslatorTiming() {
        TranslatorEnvironment env;
        env.main = &main;
        env.http = &http;
        env.storedKey = [](Provider) { return std::optional<std::string>("sk"); };
        env.thinkingEnabled = [] { return true; };
        translator = std::make_unique<Translator>(std::move(env));
    }

    struct Read {
        std::string text;
        std::optional<std::optional<TranslationError>> end;
        MonoTime endedAt{};
    };
    void start(Read& read) {
        stream = translator->stream(TranslationInput::text("x"), *Language::named("fr"),
                                    Provider::openAI, "m");
        stream.read([&read](TranslationEvent e) { read.text += e.text; },
                    [&read, this](std::optional<TranslationError> e) {
                        read.end = e;
                        read.endedAt = main.now();
                    });
    }

    VirtualMainQueue main;
    sim::ScriptedHttpClient http{main};
    std::unique_ptr<Translator> translator;
    Translator::EventStream stream;
};

TEST_F(TranslatorTiming, ALongAnswerThatKeepsComingIsNeverCut) {
    // Two minutes of pieces, 30 s apart: far longer than 45 s in total.
    http.enqueue(Response::textDeltas({"a", "b", "c", "d"}, seconds(30)));
    Read read;
    const MonoTime begin = main.now();
    start(read);
    main.runAll();
    ASSERT_TRUE(read.end);
    EXPECT_FALSE(*read.end);
    EXPECT_EQ(read.text, "abcd");
    EXPECT_EQ(read.endedAt - begin, seconds(120));
    EXPECT_EQ(http.requests().at(0).inactivityLimit, seconds(45));
}

TEST_F(TranslatorTiming, FortyFiveSecondsOfSilenceTimeOut) {
    auto response = Response::textDeltas({"a"});
    response.chunks.pop_back();
    response.hangs = true;
    http.enqueue(response);
    Read read;
    const MonoTime begin = main.now();
    start(read);
    main.runAll();
    EXPECT_EQ(read.text, "a");
    EXPECT_EQ(read.end,
              std::optional<std::optional<TranslationError>>(TranslationError::timedOut()));
    EXPECT_EQ(read.endedAt - begin, seconds(45));
}

TEST_F(TranslatorTiming, AbandoningTheStreamStopsTheTransfer) {
    http.enqueue(Response::textDeltas({"a", "b"}, seconds(1)));
    Read read;
    start(read);
    main.advance(seconds(1));
    EXPECT_EQ(read.text, "a");
    EXPECT_EQ(http.activeTransfers(), 1u);
    stream.cancel();
    EXPECT_EQ(http.activeTransfers(), 0u);
    main.runAll();
    EXPECT_EQ(read.text, "a");
    EXPECT_FALSE(read.end);
}

}  // namespace
}  // namespace tralune
