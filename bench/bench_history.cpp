#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "core/persistence/HistoryStore.h"
#include "core/runtime/VirtualMainQueue.h"

namespace tralune {
namespace {

namespace fs = std::filesystem;

// A paragraph of a few hundred characters, like the ones people point at, with some non-ASCII.
std::string paragraph(int i) {
    std::string text = "Paragraph " + std::to_string(i) + ": ";
    for (int k = 0; k < 6; ++k) {
        text +=
            "The committee’s report, published on Tuesday, describes “a decade of steady "
            "progress” in the region’s schools. ";
    }
    return text;
}

HistoryRecord record(int i) {
    HistoryRecord r;
    r.id = Uuid::random();
    r.date = DateSeconds(std::chrono::seconds(1'797'000'000 + i));
    r.source = paragraph(i);
    r.target = i % 3 == 0 ? "de" : "fr";
    r.key = HistoryRecord::keyFor(r.source, r.target);
    r.app = "Safari";
    r.sourceLanguage = "en";
    r.translation =
        "Le rapport du comité, publié mardi, décrit « une décennie de progrès "
        "constants » dans les écoles de la région. " +
        std::to_string(i) + std::string(500, 'x');
    r.provider = "openrouter";
    r.model = "google/gemini-2.5-flash";
    if (i % 10 == 0) r.thumbnail = Uuid::random().string() + ".jpg";
    return r;
}

// 1,100 records, the most the file holds in steady use, served by a store whose executor runs
// inline, so the figures are the file work plus the hand-back to the main queue.
class HistoryFixture {
public:
    static constexpr int kRecords = 1100;

    HistoryFixture() {
        std::string pattern = (fs::temp_directory_path() / "tralune-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        std::string contents;
        for (int i = 0; i < kRecords; ++i) contents += *encodeHistoryLine(record(i)) + "\n";
        writeFileAtomically(folder_ / "history.jsonl", contents);
        store_ =
            std::make_unique<HistoryStore>(folder_, main_, std::make_unique<InlineSerialQueue>());
    }
    ~HistoryFixture() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::optional<HistoryRecord> cached(const std::string& source, const std::string& target) {
        std::optional<HistoryRecord> found;
        store_->cached(source, target,
                       [&](std::optional<HistoryRecord> r) { found = std::move(r); });
        main_.runUntilIdle();
        return found;
    }
    HistoryStore& store() { return *store_; }
    VirtualMainQueue& main() { return main_; }

private:
    fs::path folder_;
    VirtualMainQueue main_;
    std::unique_ptr<HistoryStore> store_;
};

void lookUp(benchmark::State& state, int index) {
    HistoryFixture fixture;
    const auto r = record(index);
    const bool expectHit = index >= 0;
    const std::string source = expectHit ? r.source : "never translated";
    fixture.cached(source, r.target);  // builds the index once, as the first lookup does
    for (auto _ : state) {
        auto found = fixture.cached(source, r.target);
        if (found.has_value() != expectHit) state.SkipWithError("unexpected lookup result");
        benchmark::DoNotOptimize(found);
    }
}

void BM_CachedNewestHit(benchmark::State& state) {
    lookUp(state, HistoryFixture::kRecords - 1);
}
void BM_CachedOldestHit(benchmark::State& state) {
    lookUp(state, 0);
}
void BM_CachedMiss(benchmark::State& state) {
    lookUp(state, -1);
}
BENCHMARK(BM_CachedNewestHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedOldestHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedMiss)->Unit(benchmark::kMicrosecond);

// Appends in steady use: one line each, and every hundredth append compacts 1,101 records
// back to 1,000 in one rewrite, so the average includes its share of compactions.
void BM_Append(benchmark::State& state) {
    HistoryFixture fixture;
    int i = HistoryFixture::kRecords;
    for (auto _ : state) {
        fixture.store().append(record(i++));
        fixture.main().runUntilIdle();
    }
}
BENCHMARK(BM_Append)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tralune
