#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/translation/EventStreamParser.h"
#include "core/translation/ResponseEvent.h"
#include "core/translation/ResponsesCall.h"

namespace tralune {
namespace {

std::vector<ServerSentEvent> parseInChunks(std::string_view stream, std::size_t chunkSize) {
    std::vector<ServerSentEvent> events;
    EventStreamParser parser([&](ServerSentEvent e) { events.push_back(std::move(e)); });
    for (std::size_t i = 0; i < stream.size(); i += chunkSize)
        parser.feed(stream.substr(i, chunkSize));
    parser.finish();
    return events;
}

std::string describe(const std::vector<ServerSentEvent>& events) {
    std::string out;
    for (const auto& e : events) out += "[" + e.type + "|" + e.data + "]";
    return out;
}

struct FramingCase {
    const char* name;
    std::string stream;
    std::string expected;
};

TEST(EventStreamParser, FollowsTheFramingRulesWhateverTheChunking) {
    const std::vector<FramingCase> cases = {
        {"lf", "data: a\n\ndata: b\n\n", "[|a][|b]"},
        {"crlf", "data: a\r\n\r\ndata: b\r\n\r\n", "[|a][|b]"},
        {"cr", "data: a\r\rdata: b\r\r", "[|a][|b]"},
        {"mixed ends", "data: a\r\n\ndata: b\n\r", "[|a][|b]"},
        {"joined data lines", "data: one\ndata:two\ndata\n\n", "[|one\ntwo\n]"},
        {"event line", "event: response.created\ndata: {}\n\n", "[response.created|{}]"},
        {"comment and unknown field", ": keep-alive\nretry: 5\nfoo: bar\ndata: x\n\n", "[|x]"},
        {"only one space removed", "data:  two spaces\n\n", "[| two spaces]"},
        {"bom at the start",
         "\xEF\xBB\xBF"
         "data: a\n\n",
         "[|a]"},
        {"event without data is not dispatched", "event: ping\n\ndata: a\n\n", "[|a]"},
        {"type does not leak to the next event", "event: x\ndata: 1\n\ndata: 2\n\n", "[x|1][|2]"},
        {"final event without a blank line", "data: a\n\ndata: last", "[|a][|last]"},
        {"empty data field", "data:\n\n", "[|]"},
        {"colon inside the value", "data: {\"a\":\"b: c\"}\n\n", "[|{\"a\":\"b: c\"}]"},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk :
             {c.stream.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            EXPECT_EQ(describe(parseInChunks(c.stream, chunk)), c.expected)
                << c.name << ", chunks of " << chunk;
        }
    }
}

TEST(EventStreamParser, ABomLaterInTheStreamIsData) {
    EXPECT_EQ(describe(parseInChunks("data: a\n\ndata: \xEF\xBB\xBF"
                                     "b\n\n",
                                     4)),
              "[|a][|\xEF\xBB\xBF"
              "b]");
    // A stream that begins with part of a BOM only keeps those bytes.
    EXPECT_EQ(describe(parseInChunks("\xEF"
                                     "data: a\n\n",
                                     1)),
              "");
}

TEST(EventStreamParser, RefusesAnOverlongLineAndStopsDispatching) {
    std::vector<ServerSentEvent> events;
    EventStreamParser parser([&](ServerSentEvent e) { events.push_back(std::move(e)); });
    EXPECT_TRUE(parser.feed("data: ok\n\ndata: "));
    const std::string big(EventStreamParser::kMaxLineLength, 'x');
    EXPECT_FALSE(parser.feed(big));
    EXPECT_FALSE(parser.feed("\n\ndata: later\n\n"));
    EXPECT_FALSE(parser.finish());
    EXPECT_EQ(describe(events), "[|ok]");
}

struct DecodeCase {
    const char* name;
    ServerSentEvent event;
    std::optional<ResponseEvent::Kind> kind;  // nullopt: a decoding failure
    std::string text;
};

TEST(ResponseEvent, DecodesLeniently) {
    using K = ResponseEvent::Kind;
    const std::vector<DecodeCase> cases = {
        {"delta",
         {"response.output_text.delta", R"({"type":"response.output_text.delta","delta":"Hi"})"},
         K::textDelta,
         "Hi"},
        {"type without event line",
         {"", R"({"type":"response.output_text.delta","delta":"Hi"})"},
         K::textDelta,
         "Hi"},
        {"event line without type",
         {"response.output_text.delta", R"({"delta":"Hi"})"},
         K::textDelta,
         "Hi"},
        {"json type wins",
         {"message", R"({"type":"response.output_text.delta","delta":"x"})"},
         K::textDelta,
         "x"},
        {"delta of the wrong type",
         {"", R"({"type":"response.output_text.delta","delta":5})"},
         K::textDelta,
         ""},
        {"error message", {"error", R"({"type":"error","message":"Bad"})"}, K::error, "Bad"},
        {"nested error message",
         {"", R"({"type":"error","error":{"message":"Nested"}})"},
         K::error,
         "Nested"},
        {"error without message", {"error", R"({"code":1})"}, K::error, ""},
        {"failed",
         {"", R"({"type":"response.failed","response":{"error":{"message":"Boom"}}})"},
         K::failed,
         "Boom"},
        {"failed without error",
         {"", R"({"type":"response.failed","response":null})"},
         K::failed,
         ""},
        {"incomplete", {"", R"({"type":"response.incomplete"})"}, K::incomplete, ""},
        {"done marker", {"", "[DONE]"}, K::other, ""},
        {"blank data", {"ping", " "}, K::other, ""},
        {"json array", {"", "[1,2]"}, K::other, ""},
        {"reasoning",
         {"", R"({"type":"response.reasoning_summary_text.delta","delta":"think"})"},
         K::other,
         ""},
        {"not json", {"", "{not json"}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        auto decoded = decodeResponseEvent(c.event);
        ASSERT_EQ(decoded.has_value(), c.kind.has_value()) << c.name;
        if (!decoded) continue;
        EXPECT_EQ(decoded->kind, *c.kind) << c.name;
        EXPECT_EQ(decoded->text, c.text) << c.name;
    }
}

// Random streams built from the format's own pieces, cut at random places. Neither the parser
// nor the decoder may crash or hang, and the cut never changes the events.
TEST(EventStreamFuzz, RandomStreamsParseTheSameInAnyChunking) {
    const std::vector<std::string> atoms = {"data:",
                                            "data: ",
                                            "event:",
                                            "event: error",
                                            "id: 1",
                                            ":",
                                            "retry: 3",
                                            "\n",
                                            "\r",
                                            "\r\n",
                                            "\n\n",
                                            "{",
                                            "}",
                                            "\"type\"",
                                            ":",
                                            "\"response.output_text.delta\"",
                                            ",",
                                            "\"delta\"",
                                            "\"x\"",
                                            "[DONE]",
                                            "\xEF\xBB\xBF",
                                            "\xEF",
                                            "\xFF",
                                            "\0",
                                            "\"message\"",
                                            "{\"error\":",
                                            "null",
                                            "5",
                                            "[",
                                            "]",
                                            "\\",
                                            "\"\\u00e9\"",
                                            "data: {\"type\":\"error\",\"message\":\"m\"}\n\n"};
    std::mt19937 random(20261212);
    for (int round = 0; round < 20000; ++round) {
        std::string stream;
        const int length = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < length; ++i) {
            if (random() % 8 == 0) {
                stream += static_cast<char>(random() % 256);
            } else {
                stream += atoms[random() % atoms.size()];
            }
        }
        const auto whole = parseInChunks(stream, std::max<std::size_t>(stream.size(), 1));
        const auto cut = parseInChunks(stream, 1 + random() % 7);
        ASSERT_EQ(describe(whole), describe(cut)) << "round " << round;
        for (const auto& e : whole) {
            (void)decodeResponseEvent(e);
            (void)decodeErrorBody(e.data, 400);
        }
        (void)decodeErrorBody(stream, 400);
    }
}

}  // namespace
}  // namespace tralune
