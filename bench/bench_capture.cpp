#include <benchmark/benchmark.h>

#include "core/capture/TextCapture.h"
#include "core/capture/Utf16Text.h"
#include "platform/sim/desktop/SimDesktop.h"

namespace tralune {
namespace {

std::unique_ptr<sim::SimDesktop> desktop(const std::string& name) {
    return sim::SimDesktop::fromFile(sim::fixturePath("desktop/" + name));
}

// Captures at one point over and over; reports the calls one capture makes into other
// applications, which is what a capture costs on a real desktop.
void captureRepeatedly(benchmark::State& state, sim::SimDesktop& d, Point topLeft) {
    d.setLogging(false);
    TextCapture capture(d.ports());
    const auto context = d.context();
    const Point at = d.toBottomLeft(topLeft);
    int calls = 0;
    for (auto _ : state) {
        d.resetCounts();
        auto result = capture.capture(at, context);
        benchmark::DoNotOptimize(result);
        if (!result.isText()) state.SkipWithError("no text captured");
        calls = d.counts().crossProcessCalls();
    }
    state.counters["port_calls"] = calls;
}

// The paragraph at index 30000 of a 50000-character document in a native text view.
void BM_CaptureLongDocument(benchmark::State& state) {
    auto d = desktop("document.json");
    std::u16string doc;
    for (int p = 0; p < 500; ++p) {
        std::u16string para = toUtf16("Paragraph " + std::to_string(p) + " ");
        para.resize(99, u'x');
        doc += para + u'\n';
    }
    d->setText("doc.text", doc);
    d->scrollTo("doc.text", 30000);
    captureRepeatedly(state, *d, d->pointForIndex("doc.text", 30000));
}
BENCHMARK(BM_CaptureLongDocument);

// A label split into a heading and pieces of a paragraph under one block.
void BM_CaptureGroupedText(benchmark::State& state) {
    auto d = desktop("grouped.json");
    captureRepeatedly(state, *d, d->centerOf("notes.caption"));
}
BENCHMARK(BM_CaptureGroupedText);

// A paragraph of web content, by text markers.
void BM_CaptureWebParagraph(benchmark::State& state) {
    auto d = desktop("web.json");
    captureRepeatedly(state, *d, d->pointForIndex("web.para.text", 10));
}
BENCHMARK(BM_CaptureWebParagraph);

}  // namespace
}  // namespace tralune
