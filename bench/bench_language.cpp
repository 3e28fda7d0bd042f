// Detection reads only the first 600 characters, so its cost must not grow with the text.
#include <benchmark/benchmark.h>

#include <string>

#include "core/runtime/TextUtil.h"
#include "core/translation/LanguageDetector.h"

namespace {

std::string frenchText(std::size_t characters) {
    const std::string sentence =
        "Le renard brun rapide saute par-dessus le chien paresseux pendant que le fermier "
        "regarde depuis la véranda. ";
    const std::size_t perSentence = tralune::graphemeCount(sentence);
    std::string text;
    for (std::size_t n = perSentence; n <= characters; n += perSentence) text += sentence;
    return text;
}

void detectFrench(benchmark::State& state) {
    const std::string text = frenchText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tralune::LanguageDetector::detect(text));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(detectFrench)->Arg(600)->Arg(4000)->Arg(200000);

void prefixOfLongText(benchmark::State& state) {
    const std::string text = frenchText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tralune::graphemePrefix(text, 600));
}
BENCHMARK(prefixOfLongText)->Arg(4000)->Arg(200000);

}  // namespace
