#include <benchmark/benchmark.h>

#include "core/input/Shortcut.h"
#include "core/persistence/Preferences.h"
#include "platform/sim/MemoryDefaults.h"
#include "platform/sim/UsKeyboardLayout.h"

namespace tralune {
namespace {

using M = Shortcut::Modifiers;

// What every modifier change of the session costs the keyboard tap: read both shortcuts fresh
// from the preferences, read the modifiers from the event flags and compare, side included.
void BM_MatchModifierEvent(benchmark::State& state) {
    Preferences& prefs = Preferences::install(
        std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()));
    prefs.screenshotShortcut = Shortcut::hold(M::option, Shortcut::Side::left);
    const std::uint64_t flags[] = {eventflags::control | eventflags::leftControl,
                                   eventflags::control | eventflags::command |
                                       eventflags::leftControl | eventflags::leftCommand,
                                   eventflags::option | eventflags::leftOption, 0};
    std::size_t i = 0;
    int matches = 0;
    for (auto _ : state) {
        const std::uint64_t f = flags[i++ % std::size(flags)];
        const M held = M::fromEventFlags(f);
        for (const auto* shortcut : {&prefs.translateShortcut(), &prefs.screenshotShortcut()}) {
            if (*shortcut && (*shortcut)->isHold() && (*shortcut)->modifiers == held &&
                (*shortcut)->sideMatches(f)) {
                ++matches;
            }
        }
    }
    benchmark::DoNotOptimize(matches);
}
BENCHMARK(BM_MatchModifierEvent);

// Drawing a shortcut field: the title of a press, through the layout.
void BM_PressTitle(benchmark::State& state) {
    Shortcut::setKeyboardLayout(std::make_shared<sim::UsKeyboardLayout>());
    const Shortcut press = Shortcut::press(M::control | M::option, keys::t);
    for (auto _ : state) benchmark::DoNotOptimize(press.title());
    Shortcut::setKeyboardLayout(nullptr);
}
BENCHMARK(BM_PressTitle);

}  // namespace
}  // namespace tralune
