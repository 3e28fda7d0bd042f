#include <gtest/gtest.h>

#include "TranslatorFixture.h"

namespace tralune {
namespace {

using standin::Reply;
using E = TranslationError;
const std::optional<std::optional<E>> kPassed{std::optional<E>()};

class Verify : public testing::TranslatorTest {
protected:
    std::optional<std::optional<E>> check(Provider provider = Provider::openAI,
                                          std::string key = "sk-test") {
        std::optional<std::optional<E>> result;
        task = translator().verify(provider, std::move(key), "m1",
                                   [&](std::optional<E> e) { result = e; });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return result;
    }
    Task task;
};

TEST_F(Verify, SendsOneSmallRequest) {
    server.enqueue(Reply::text({"OK"}));
    EXPECT_EQ(check(), kPassed);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto r = server.requests()[0];
    EXPECT_EQ(r.header("authorization"), "Bearer sk-test");
    EXPECT_EQ(
        r.json(),
        (nlohmann::json{
            {"model", "m1"}, {"input", "Reply with OK."}, {"stream", true}, {"store", false}}));
    EXPECT_EQ(keyLookups, 0) << "verify uses the given key, not the stored one";
}

TEST_F(Verify, PassesOnTheFirstPieceWithoutWaitingForTheRest) {
    server.enqueue(std::move(Reply::events().delta("O").stall()));
    EXPECT_EQ(check(), kPassed);
    EXPECT_TRUE(server.waitForAbandoned(1, std::chrono::seconds(5)));
}

TEST_F(Verify, ReportsTheFirstProblem) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<E> expected;
    };
    const std::vector<Case> cases = {
        {"bare 401", Reply::body(401, "text/plain", ""), E::unauthorized(Provider::deepSeek)},
        {"auth body",
         Reply::errorBody(401, "Authentication Fails, Your api key is invalid",
                          "authentication_error"),
         E::unauthorized(Provider::deepSeek)},
        {"unknown model", Reply::errorBody(400, "Model Not Exist", "invalid_request_error"),
         E::server("Model Not Exist")},
        {"error event", std::move(Reply::events().event({{"type", "error"}, {"message", "Nope"}})),
         E::server("Nope")},
        {"failed response",
         std::move(Reply::events().event({{"type", "response.failed"},
                                          {"response", {{"error", {{"message", "No credits"}}}}}})),
         E::server("No credits")},
        {"empty stream", Reply::events(), std::nullopt},
    };
    for (const auto& c : cases) {
        server.enqueue(c.reply);
        auto result = check(Provider::deepSeek);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, c.expected) << c.name;
        EXPECT_FALSE(server.requests().back().json().contains("store")) << c.name;
    }
}

TEST_F(Verify, KeysThatCannotBeSentAreRefusedWithoutARequest) {
    EXPECT_EQ(check(Provider::openAI, "sk\r\nX-Evil: 1"),
              std::optional<std::optional<E>>(E::unauthorized(Provider::openAI)));
    EXPECT_EQ(check(Provider::openAI, ""),
              std::optional<std::optional<E>>(E::missingKey(Provider::openAI)));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Verify, ACancelledCheckReportsNothing) {
    server.enqueue(std::move(Reply::events().stall()));
    bool reported = false;
    Task t =
        translator().verify(Provider::openAI, "k", "m", [&](std::optional<E>) { reported = true; });
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    t.cancel();
    EXPECT_TRUE(server.waitForAbandoned(1, std::chrono::seconds(5)));
    main.waitForPost(std::chrono::milliseconds(20));
    main.runUntilIdle();
    EXPECT_FALSE(reported);
}

}  // namespace
}  // namespace tralune
