#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetworkFixture.h"
#include "core/translation/ResponsesCall.h"

namespace tralune {
namespace {

using standin::Reply;

struct Outcome {
    std::vector<ResponseEvent> events;
    std::optional<std::optional<ClientFailure>> end;  // outer: ended at all
    std::string deltas() const {
        std::string out;
        for (const auto& e : events) {
            if (e.kind == ResponseEvent::Kind::textDelta) out += e.text;
        }
        return out;
    }
};

class ResponsesCallTest : public testing::NetworkTest {
protected:
    std::unique_ptr<ResponsesCall> start(Outcome& outcome, std::string url = {},
                                         Duration inactivity = seconds(45)) {
        HttpRequest request;
        request.url = url.empty() ? server.baseURL() + "/v1/responses" : url;
        request.headers = {{"Content-Type", "application/json"}};
        request.body = R"({"stream":true})";
        request.inactivityLimit = inactivity;
        return std::make_unique<ResponsesCall>(
            client, std::move(request),
            ResponsesCall::Handlers{
                [&outcome](const ResponseEvent& e) { outcome.events.push_back(e); },
                [&outcome](std::optional<ClientFailure> f) { outcome.end = std::move(f); }});
    }

    Outcome runToEnd(Reply reply) {
        server.enqueue(std::move(reply));
        Outcome outcome;
        auto call = start(outcome);
        EXPECT_TRUE(runUntil([&] { return outcome.end.has_value(); }));
        return outcome;
    }
};

TEST_F(ResponsesCallTest, StreamsEventsInOrderAndEndsNormally) {
    auto outcome = runToEnd(Reply::text({"Bon", "jour", " à tous"}));
    ASSERT_TRUE(outcome.end);
    EXPECT_FALSE(*outcome.end);
    EXPECT_EQ(outcome.deltas(), "Bonjour à tous");
    ASSERT_EQ(outcome.events.size(), 5u);
    EXPECT_EQ(outcome.events.front().type, "response.created");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/responses");
    EXPECT_EQ(request.body, R"({"stream":true})");
}

TEST_F(ResponsesCallTest, TellsTheFailureFamiliesApart) {
    struct Case {
        const char* name;
        Reply reply;
        ClientFailure expected;
    };
    const std::vector<Case> cases = {
        {"bare status", Reply::body(400, "text/plain", "nope"), HttpStatusFailure{400}},
        {"json without a message", Reply::body(502, "application/json", R"({"error":{"code":1}})"),
         HttpStatusFailure{502}},
        {"error body with numeric code",
         Reply::errorBody(401, "No auth credentials found", "", 401),
         ErrorBody{401, "No auth credentials found", "", "", "401"}},
        {"error body with every field",
         Reply::body(
             400, "application/json",
             R"({"error":{"message":"Bad","type":"invalid_request_error","param":"model","code":"model_not_found"}})"),
         ErrorBody{400, "Bad", "invalid_request_error", "model", "model_not_found"}},
        {"2xx error body", Reply::errorBody(200, "Quota", "insufficient_quota"),
         ErrorBody{200, "Quota", "insufficient_quota", "", ""}},
        {"2xx that is not a stream", Reply::body(200, "application/json", R"({"ok":true})"),
         OtherFailure{}},
        {"undecodable event", std::move(Reply::events().raw("data: {oops\n\n")),
         StreamFailure{"The provider sent an event that could not be read."}},
    };
    for (const auto& c : cases) {
        auto outcome = runToEnd(c.reply);
        ASSERT_TRUE(outcome.end && *outcome.end) << c.name;
        EXPECT_EQ(**outcome.end, c.expected) << c.name;
    }
}

TEST_F(ResponsesCallTest, ADroppedConnectionIsALostConnection) {
    auto outcome = runToEnd(std::move(Reply::events().delta("Bon").drop()));
    EXPECT_EQ(outcome.deltas(), "Bon");
    ASSERT_TRUE(outcome.end && *outcome.end);
    auto* error = std::get_if<NetworkError>(&**outcome.end);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, NetworkError::Code::connectionLost);
}

TEST_F(ResponsesCallTest, ARefusedConnectionCannotConnect) {
    // A port that was just free: nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    Outcome outcome;
    auto call = start(outcome, "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/r");
    ASSERT_TRUE(runUntil([&] { return outcome.end.has_value(); }));
    auto* error = std::get_if<NetworkError>(&**outcome.end);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, NetworkError::Code::cannotConnect);
    EXPECT_EQ(error->description, "Could not connect to the server.");
}

TEST_F(ResponsesCallTest, PlainHttpIsRefusedOffLoopback) {
    Outcome outcome;
    auto call = start(outcome, "http://192.0.2.1:8089/v1/responses");
    ASSERT_TRUE(runUntil([&] { return outcome.end.has_value(); }));
    auto* error = std::get_if<NetworkError>(&**outcome.end);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, NetworkError::Code::badURL);
    EXPECT_TRUE(isLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(isLoopbackHost("[::1]"));
    EXPECT_TRUE(isLoopbackHost("localhost"));
    EXPECT_FALSE(isLoopbackHost("127.0.0.1.example.com"));
    EXPECT_FALSE(isLoopbackHost("10.0.0.1"));
}

// The network library is opened at the first request; without it the call still ends, later,
// with an error that says what is missing.
TEST_F(ResponsesCallTest, AMissingNetworkLibraryEndsTheCallWithAnErrorNamingIt) {
    CurlHttpClient withoutLibrary(main, "libtralune-absent.so.0");
    HttpRequest request;
    request.url = server.baseURL() + "/v1/responses";
    Outcome outcome;
    ResponsesCall call(
        withoutLibrary, std::move(request),
        ResponsesCall::Handlers{[&outcome](const ResponseEvent& e) { outcome.events.push_back(e); },
                                [&outcome](std::optional<ClientFailure> f) { outcome.end = f; }});
    EXPECT_FALSE(outcome.end) << "ended before the caller's frame returned";
    ASSERT_TRUE(runUntil([&] { return outcome.end.has_value(); }));
    auto* error = std::get_if<NetworkError>(&**outcome.end);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, NetworkError::Code::other);
    EXPECT_NE(error->description.find("libtralune-absent.so.0"), std::string::npos)
        << error->description;
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ResponsesCallTest, SilenceLongerThanTheLimitTimesOutButSteadyPiecesDoNot) {
    // Pieces keep coming for longer than the limit in total, each gap well inside it.
    Reply steady = Reply::events();
    for (int i = 0; i < 6; ++i) steady.pause(std::chrono::milliseconds(100)).delta("x");
    server.enqueue(std::move(steady.completed()));
    Outcome outcome;
    auto call = start(outcome, {}, milliseconds(500));
    ASSERT_TRUE(runUntil([&] { return outcome.end.has_value(); }));
    EXPECT_FALSE(*outcome.end);
    EXPECT_EQ(outcome.deltas(), "xxxxxx");

    server.enqueue(std::move(Reply::events().delta("Bon").stall()));
    Outcome stalled;
    auto second = start(stalled, {}, milliseconds(500));
    ASSERT_TRUE(runUntil([&] { return stalled.end.has_value(); }));
    EXPECT_EQ(stalled.deltas(), "Bon");
    auto* error = std::get_if<NetworkError>(&**stalled.end);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, NetworkError::Code::timedOut);
}

TEST_F(ResponsesCallTest, CancellingStopsEventsAndAbortsTheTransfer) {
    server.enqueue(std::move(Reply::events().delta("Bon").stall()));
    Outcome outcome;
    auto call = start(outcome);
    ASSERT_TRUE(runUntil([&] { return !outcome.events.empty(); }));
    call->cancel();
    EXPECT_TRUE(server.waitForAbandoned(1, std::chrono::seconds(5)));
    main.waitForPost(std::chrono::milliseconds(20));
    main.runUntilIdle();
    EXPECT_FALSE(outcome.end.has_value());
    EXPECT_EQ(outcome.events.size(), 1u);
}

TEST_F(ResponsesCallTest, AnEventHandlerMayEndTheCall) {
    server.enqueue(Reply::text({"a", "b", "c"}));
    Outcome outcome;
    std::unique_ptr<ResponsesCall> call;
    HttpRequest request;
    request.url = server.baseURL() + "/responses";
    call = std::make_unique<ResponsesCall>(
        client, request,
        ResponsesCall::Handlers{[&](const ResponseEvent& e) {
                                    outcome.events.push_back(e);
                                    if (e.kind == ResponseEvent::Kind::textDelta) call.reset();
                                },
                                [&](std::optional<ClientFailure> f) { outcome.end = f; }});
    ASSERT_TRUE(runUntil([&] { return call == nullptr; }));
    EXPECT_EQ(outcome.deltas(), "a");
    EXPECT_FALSE(outcome.end.has_value());
}

}  // namespace
}  // namespace tralune
