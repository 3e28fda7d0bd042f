#include <benchmark/benchmark.h>

#include <memory>

#include "core/input/InputMonitor.h"
#include "core/input/KeyCodes.h"
#include "core/persistence/Preferences.h"
#include "platform/sim/MemoryDefaults.h"

// Every key and modifier event of the session waits for the input monitor's keyboard tap, so
// its handling must stay in the low microseconds. These call the tap's callback directly, as
// the desktop does, with the shortcuts read afresh from the settings on each event.
namespace tralune {
namespace {

namespace ef = eventflags;
using M = Shortcut::Modifiers;

// Keeps the callbacks of the taps the monitor makes; the keyboard tap is the first.
class CapturingTaps final : public EventTaps {
public:
    struct Tap final : EventTap {
        bool enabled = false;
        bool isEnabled() const override { return enabled; }
        void setEnabled(bool on) override { enabled = on; }
        void invalidate() override { enabled = false; }
    };
    std::shared_ptr<EventTap> createTap(TapEventMask, TapOptions, TapCallback callback) override {
        if (!keyboard) keyboard = std::move(callback);
        return std::make_shared<Tap>();
    }
    std::shared_ptr<EventTapSource> createSource(const std::shared_ptr<EventTap>&) override {
        return std::make_shared<EventTapSource>();
    }
    void addToMainLoop(const std::shared_ptr<EventTapSource>&) override {}
    void removeFromMainLoop(const std::shared_ptr<EventTapSource>&) override {}
    Point pointerLocation() const override { return {}; }

    TapCallback keyboard;
};

// A main queue whose timers never run: the cost of arming and cancelling the hold timer without
// a queue that grows.
class IdleMainQueue final : public MainQueue {
public:
    void post(std::function<void()>) override {}
    TimerHandle postAfter(Duration, std::function<void()>) override {
        return TimerHandle(std::make_shared<TimerState>());
    }
    TimerHandle repeating(Duration, Duration, std::function<void()>) override { return {}; }
    MonoTime now() const override { return {}; }
    bool isMainThread() const override { return true; }
};

class TypingDelegate final : public InputMonitorDelegate {
public:
    bool keyPressed(const KeyPress& key) override { return key.keyCode == keys::escape; }
};

struct Bench {
    Bench() {
        settings.translate = Shortcut::hold(M::control | M::command);
        settings.screenshot = Shortcut::press(M::control | M::option, keys::s);
        monitor.setDelegate(&delegate);
        monitor.start();
    }
    CapturingTaps taps;
    IdleMainQueue main;
    FixedInputSettings settings;
    TypingDelegate delegate;
    InputMonitor monitor{taps, main, settings};
};

// As the application runs it: the settings come from the preferences.
struct PreferencesBench {
    PreferencesBench() {
        auto& p = Preferences::install(
            std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()));
        p.screenshotShortcut = Shortcut::press(M::control | M::option, keys::s);
        monitor.setDelegate(&delegate);
        monitor.start();
    }
    CapturingTaps taps;
    IdleMainQueue main;
    TypingDelegate delegate;
    InputMonitor monitor{taps, main};
};

// An ordinary key: no shortcut matches, the delegate is asked.
void BM_KeyDown(benchmark::State& state) {
    Bench b;
    const TapEvent event{TapEventType::keyDown, keys::t, ef::shift | ef::leftShift, 0};
    for (auto _ : state) benchmark::DoNotOptimize(b.taps.keyboard(event));
}
BENCHMARK(BM_KeyDown);

void BM_KeyDownFromPreferences(benchmark::State& state) {
    PreferencesBench b;
    const TapEvent event{TapEventType::keyDown, keys::t, ef::shift | ef::leftShift, 0};
    for (auto _ : state) benchmark::DoNotOptimize(b.taps.keyboard(event));
}
BENCHMARK(BM_KeyDownFromPreferences);

// An auto-repeat of a press shortcut's key: matched and swallowed without firing again.
void BM_KeyDownShortcutRepeat(benchmark::State& state) {
    Bench b;
    const TapEvent event{TapEventType::keyDown, keys::s,
                         ef::control | ef::leftControl | ef::option | ef::leftOption, 1};
    for (auto _ : state) benchmark::DoNotOptimize(b.taps.keyboard(event));
}
BENCHMARK(BM_KeyDownShortcutRepeat);

// A modifier going down and up again: part of a hold (the chord keeps building), then none.
void BM_FlagsChanged(benchmark::State& state) {
    Bench b;
    const TapEvent down{TapEventType::flagsChanged, keys::control, ef::control | ef::leftControl,
                        0};
    const TapEvent up{TapEventType::flagsChanged, keys::control, 0, 0};
    bool pressed = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.taps.keyboard(pressed ? up : down));
        pressed = !pressed;
    }
}
BENCHMARK(BM_FlagsChanged);

void BM_FlagsChangedFromPreferences(benchmark::State& state) {
    PreferencesBench b;
    const TapEvent down{TapEventType::flagsChanged, keys::control, ef::control | ef::leftControl,
                        0};
    const TapEvent up{TapEventType::flagsChanged, keys::control, 0, 0};
    bool pressed = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.taps.keyboard(pressed ? up : down));
        pressed = !pressed;
    }
}
BENCHMARK(BM_FlagsChangedFromPreferences);

// The modifier that completes a hold, arming the hold timer, then its release.
void BM_FlagsChangedArmingHold(benchmark::State& state) {
    Bench b;
    const TapEvent control{TapEventType::flagsChanged, keys::control, ef::control | ef::leftControl,
                           0};
    const TapEvent both{TapEventType::flagsChanged, keys::command,
                        ef::control | ef::leftControl | ef::command | ef::leftCommand, 0};
    bool armed = false;
    b.taps.keyboard(control);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.taps.keyboard(armed ? control : both));
        armed = !armed;
    }
}
BENCHMARK(BM_FlagsChangedArmingHold);

}  // namespace
}  // namespace tralune
