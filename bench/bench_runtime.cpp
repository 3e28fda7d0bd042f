#include <benchmark/benchmark.h>

#include "core/runtime/Property.h"
#include "core/runtime/VirtualMainQueue.h"

namespace tralune {
namespace {

// The cost of handing one piece of work to the main queue and running it.
void BM_PostAndRun(benchmark::State& state) {
    VirtualMainQueue q;
    int counter = 0;
    for (auto _ : state) {
        q.post([&] { ++counter; });
        q.runUntilIdle();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_PostAndRun);

// A model property change with one observer: what every streamed piece costs the popup model.
void BM_PropertyChange(benchmark::State& state) {
    Property<int> p(0);
    int seen = 0;
    auto c = p.observe([&](const int& v) { seen = v; });
    int v = 0;
    for (auto _ : state) p.set(++v);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_PropertyChange);

}  // namespace
}  // namespace tralune
