#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/translation/EventStreamParser.h"
#include "core/translation/ResponseEvent.h"
#include "core/translation/TranscriptionSplitter.h"

namespace tralune {
namespace {

// A provider's answer of 500 output-text deltas with the events around them.
std::string answer() {
    std::string stream = "event: response.created\ndata: {\"type\":\"response.created\"}\n\n";
    for (int i = 0; i < 500; ++i) {
        const nlohmann::json delta = {{"type", "response.output_text.delta"},
                                      {"item_id", "msg_1"},
                                      {"output_index", 0},
                                      {"content_index", 0},
                                      {"delta", "word" + std::to_string(i) + " "}};
        stream += "event: response.output_text.delta\ndata: " + delta.dump() + "\n\n";
    }
    return stream + "event: response.completed\ndata: {\"type\":\"response.completed\"}\n\n";
}

// Framing and decoding of a whole answer as it arrives in network-sized chunks: the work done
// on the main thread per answer, next to the network wait itself.
void BM_ParseAndDecodeAnswer(benchmark::State& state) {
    const std::string stream = answer();
    const auto chunk = static_cast<std::size_t>(state.range(0));
    std::size_t deltas = 0;
    for (auto _ : state) {
        EventStreamParser parser([&](ServerSentEvent e) {
            if (auto event = decodeResponseEvent(e);
                event && event->kind == ResponseEvent::Kind::textDelta) {
                ++deltas;
            }
        });
        for (std::size_t i = 0; i < stream.size(); i += chunk) {
            parser.feed(std::string_view(stream).substr(i, chunk));
        }
        parser.finish();
    }
    benchmark::DoNotOptimize(deltas);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ParseAndDecodeAnswer)->Arg(64)->Arg(4096);

// An image answer split piece by piece: the held-back buffer is searched on every piece until
// the separator arrives.
void BM_SplitImageAnswer(benchmark::State& state) {
    std::string transcription;
    for (int i = 0; i < 300; ++i) transcription += "line of text " + std::to_string(i) + "\n";
    const std::string answer = transcription + "@@TRALUNE_TRANSLATION@@\n" + transcription;
    for (auto _ : state) {
        TranscriptionSplitter splitter;
        std::size_t events = 0;
        for (std::size_t i = 0; i < answer.size(); i += 8) {
            events += splitter.take(std::string_view(answer).substr(i, 8)).size();
        }
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK(BM_SplitImageAnswer);

}  // namespace
}  // namespace tralune
