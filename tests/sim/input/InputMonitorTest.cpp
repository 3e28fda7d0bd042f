#include <gtest/gtest.h>

#include <any>
#include <sstream>

#include "InputScript.h"
#include "core/runtime/NotificationCenter.h"

namespace tralune::testing {
namespace {

using Side = Shortcut::Side;
using Gesture = InputMonitor::Gesture;

const Shortcut kHoldControlCommand = Shortcut::hold(kControl | kCommand);
const Shortcut kHoldOptionCommand = Shortcut::hold(kOption | kCommand);

class InputMonitorTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        logging::setMinimumLevel(LogLevel::debug);
        logging::addSink(log);
        settings.translate = kHoldControlCommand;
        settings.screenshot = kHoldOptionCommand;
        monitor.setDelegate(&delegate);
    }
    void TearDown() override {
        logging::removeSink(log);
        logging::setMinimumLevel(LogLevel::info);
        InputFixture::TearDown();
    }

    void startMonitor() {
        ASSERT_TRUE(monitor.start());
        delegate.restartClock();
        input.clearRecords();
    }
    void play(std::string_view script) {
        InputScript(input, main, monitor.taps().empty() ? nullptr : monitor.taps()[0]).run(script);
    }
    std::string calls() const { return joined(delegate.calls); }
    std::string logs() const { return joined(log->lines()); }

    VirtualMainQueue main;
    sim::SimulatedInput input{main.clock()};
    FixedInputSettings settings;
    std::shared_ptr<InputLogCapture> log = std::make_shared<InputLogCapture>();
    RecordingDelegate delegate{main};
    InputMonitor monitor{input, main, settings};
};

struct ScriptCase {
    const char* name;
    const char* typed;
    const char* calls;
    const char* swallowed = "";
    const char* logs = "";
    std::optional<Shortcut> translate = kHoldControlCommand;
    std::optional<Shortcut> screenshot = kHoldOptionCommand;
    const char* delegateSwallows = "";  // key names the delegate consumes
    bool enabled = true;
};

const Shortcut kPressControlOptionT = Shortcut::press(kControl | kOption, keys::t);

const ScriptCase kScripts[] = {
    // Holds, with the hold delay of 0.3 s.
    {.name = "control then command fires 0.3 s after command",
     .typed = "+ctrl wait:100 +cmd wait:300 -cmd wait:50 -ctrl",
     .calls = "400 holdStarted(0,0) | 400 holdEnded",
     .logs = "debug translate fired, pressed: false"},
    {.name = "released just before the delay fires nothing",
     .typed = "+ctrl +cmd wait:299 -all wait:1000",
     .calls = ""},
    {.name = "the hold starts where the pointer is and follows it",
     .typed = "move:1,2 +ctrl +cmd wait:300 move:5,6 drag:7,8 -all move:9,9",
     .calls = "300 holdStarted(1,2) | 300 holdMoved(5,6) | 300 holdMoved(7,8) | 300 holdEnded",
     .logs = "debug translate fired, pressed: false"},
    {.name = "control-C on the way taints until all modifiers are up",
     .typed = "+ctrl C +cmd wait:1000 -cmd wait:10 +cmd wait:1000 -all +ctrl +cmd wait:300",
     .calls = "0 keyPressed(C) | 2310 holdStarted(0,0)",
     .logs = "debug translate fired, pressed: false"},
    {.name = "a key while the timer runs taints",
     .typed = "+ctrl +cmd wait:100 A wait:500 -all",
     .calls = "100 keyPressed(⌘A)"},
    {.name = "shift first taints the chord",
     .typed = "+shift +ctrl +cmd wait:500 -shift wait:500 -all",
     .calls = ""},
    {.name = "option first does not taint: it belongs to the screenshot hold",
     .typed = "+opt wait:50 +cmd wait:1000 -all",
     .calls = "350 screenshotRequested(0,0)",
     .logs = "debug screenshot fired, pressed: false"},
    {.name = "a proper subset of a hold cancels the timer and keeps building",
     .typed = "+ctrl +cmd wait:200 -cmd wait:200 +cmd wait:300",
     .calls = "700 holdStarted(0,0)",
     .logs = "debug translate fired, pressed: false"},
    {.name = "a change to a different exact match restarts the timer",
     .typed = "+ctrl +cmd wait:200 +opt wait:300 -all",
     .calls = "500 screenshotRequested(0,0)",
     .logs = "debug screenshot fired, pressed: false",
     .screenshot = Shortcut::hold(kControl | kOption | kCommand)},
    {.name = "a click before the delay cancels the hold",
     .typed = "+ctrl +cmd wait:100 click wait:500 -all",
     .calls = "100 mouseDown(0,0)"},
    {.name = "a click after the hold began neither taints nor ends it",
     .typed = "+ctrl +cmd wait:300 rclick wait:100 oclick wait:100 -all",
     .calls = "300 holdStarted(0,0) | 300 mouseDown(0,0) | 400 mouseDown(0,0) | 500 holdEnded",
     .logs = "debug translate fired, pressed: false"},
    {.name = "tab and escape during a hold reach the delegate and keep the hold",
     .typed = "+ctrl +cmd wait:300 Tab Escape A wait:100 -all",
     .calls = "300 holdStarted(0,0) | 300 keyPressed(⌘⇥) | 300 keyPressed(⌘esc) | "
              "300 keyPressed(⌘A) | 400 holdEnded",
     .swallowed = "⇥ esc",
     .logs = "debug translate fired, pressed: false",
     .delegateSwallows = "Tab Escape"},
    {.name = "shift ends a hold and releasing it does not start another",
     .typed = "+ctrl +cmd wait:310 +shift wait:10 -shift wait:500 -all",
     .calls = "300 holdStarted(0,0) | 310 holdEnded",
     .logs = "debug translate fired, pressed: false"},
    {.name = "releasing all modifiers while no hold lasts calls nothing",
     .typed = "+ctrl -ctrl +ctrl +cmd wait:100 -all +opt -opt",
     .calls = ""},
    // Sides.
    {.name = "a left-option hold fires on the left key",
     .typed = "+opt wait:300 -opt",
     .calls = "300 holdStarted(0,0) | 300 holdEnded",
     .logs = "debug translate fired, pressed: false",
     .translate = Shortcut::hold(kOption, Side::left),
     .screenshot = std::nullopt},
    {.name = "a left-option hold ignores the right key and both keys",
     .typed = "+ropt wait:500 -ropt +opt +ropt wait:500 -all",
     .calls = "",
     .translate = Shortcut::hold(kOption, Side::left),
     .screenshot = std::nullopt},
    {.name = "adding the right option key ends a left-option hold",
     .typed = "+opt wait:400 +ropt wait:100 -ropt wait:500 -all",
     .calls = "300 holdStarted(0,0) | 400 holdEnded",
     .logs = "debug translate fired, pressed: false",
     .translate = Shortcut::hold(kOption, Side::left),
     .screenshot = std::nullopt},
    // Presses.
    {.name = "a press fires once and swallows its key with the auto-repeats",
     .typed = "+ctrl +opt T*3 -all",
     .calls = "0 translateRequested(0,0)",
     .swallowed = "T T* T* T*",
     .logs = "debug translate fired, pressed: true",
     .translate = kPressControlOptionT},
    {.name = "a press still fires with the Fn flag set",
     .typed = "+ctrl +opt T/fn -all +fn +ctrl +opt T",
     .calls = "0 translateRequested(0,0) | 0 translateRequested(0,0)",
     .swallowed = "T T",
     .logs = "debug translate fired, pressed: true | debug translate fired, pressed: true",
     .translate = kPressControlOptionT},
    {.name = "a stored press that includes fn never fires",
     .typed = "+fn +ctrl +opt T",
     .calls = "0 keyPressed(T)",
     .translate = Shortcut::press(kFn | kControl | kOption, keys::t)},
    {.name = "a press ignores the side of its modifiers",
     .typed = "+rctrl +ropt T",
     .calls = "0 translateRequested(0,0)",
     .swallowed = "T",
     .logs = "debug translate fired, pressed: true",
     .translate = Shortcut{kControl | kOption, keys::t, Side::left}},
    {.name = "a screenshot press while a hold is pending taints and fires",
     .typed = "+ctrl +cmd wait:100 S wait:500 -all",
     .calls = "100 screenshotRequested(0,0)",
     .swallowed = "S",
     .logs = "debug screenshot fired, pressed: true",
     .screenshot = Shortcut::press(kControl | kCommand, keys::s)},
    {.name = "a function key alone as a press",
     .typed = "F5 F6",
     .calls = "0 translateRequested(0,0) | 0 keyPressed(F6)",
     .swallowed = "F5",
     .logs = "debug translate fired, pressed: true",
     .translate = Shortcut::press(M(), keys::f5)},
    // Ordinary typing.
    {.name = "the delegate decides which ordinary keys are swallowed",
     .typed = "A B",
     .calls = "0 keyPressed(A) | 0 keyPressed(B)",
     .swallowed = "B",
     .delegateSwallows = "B"},
    // Switched off.
    {.name = "disabled: no hold fires",
     .typed = "+ctrl +cmd wait:500 -all +opt +cmd wait:500 -all",
     .calls = "",
     .enabled = false},
    {.name = "disabled: a press key is not swallowed and reaches the delegate",
     .typed = "+ctrl +opt T A",
     .calls = "0 keyPressed(T) | 0 keyPressed(A)",
     .swallowed = "A",
     .translate = kPressControlOptionT,
     .delegateSwallows = "A",
     .enabled = false},
    // Tap repair.
    {.name = "a tap switched off for a slow callback is re-enabled at the notice",
     .typed = "disable +ctrl +cmd wait:300",
     .calls = "300 holdStarted(0,0)",
     .logs = "info re-enabling a disabled event tap | debug translate fired, pressed: false"},
    {.name = "a tap switched off for user input is re-enabled at the notice",
     .typed = "disable-user +ctrl +opt T",
     .calls = "0 translateRequested(0,0)",
     .swallowed = "T",
     .logs = "info re-enabling a disabled event tap | debug translate fired, pressed: true",
     .translate = kPressControlOptionT},
};

TEST_F(InputMonitorTest, TypedSequences) {
    for (const auto& c : kScripts) {
        SCOPED_TRACE(c.name);
        settings.translate = c.translate;
        settings.screenshot = c.screenshot;
        settings.enabled = c.enabled;
        delegate.swallows.clear();
        std::istringstream names(c.delegateSwallows);
        for (std::string n; names >> n;) delegate.swallows.insert(keyNamed(n));
        input.setPointer({0, 0});
        startMonitor();
        play(c.typed);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(swallowedKeys(input), c.swallowed);
        EXPECT_EQ(logs(), c.logs);
        // Every case leaves the keyboard as it found it, so the next starts afresh.
        input.releaseAllModifiers();
        monitor.stop();
        main.runAll();
        delegate.calls.clear();
        log->clear();
    }
}

TEST_F(InputMonitorTest, PointerMovesAreReportedOnlyWhileTracked) {
    startMonitor();
    ASSERT_NE(monitor.moveTap(), nullptr);
    EXPECT_FALSE(monitor.moveTap()->isEnabled());
    play("move:1,1");
    monitor.setTracksPointer(true);
    EXPECT_TRUE(monitor.moveTap()->isEnabled());
    play("move:2,2 +ctrl +cmd wait:300 move:3,3 -all move:4,4");
    monitor.setTracksPointer(false);
    play("move:5,5 +ctrl +cmd wait:300 move:6,6");
    EXPECT_TRUE(monitor.moveTap()->isEnabled()) << "on while the hold lasts";
    play("-all");
    EXPECT_FALSE(monitor.moveTap()->isEnabled());
    EXPECT_EQ(calls(),
              "0 pointerMoved(2,2) | 300 holdStarted(2,2) | 300 holdMoved(3,3) | 300 holdEnded | "
              "300 pointerMoved(4,4) | 600 holdStarted(5,5) | 600 holdMoved(6,6) | 600 holdEnded");
}

TEST_F(InputMonitorTest, FiringPostsTheGestureAsANotification) {
    settings.screenshot = Shortcut::press(kControl | kOption, keys::s);
    std::vector<Gesture> fired;
    ScopedConnection observer = NotificationCenter::defaultCenter().observe(
        InputMonitor::kShortcutFired,
        [&](const Notification& n) { fired.push_back(std::any_cast<Gesture>(n.object)); });
    startMonitor();
    play("+ctrl +cmd wait:300 -all +ctrl +opt S*2 -all");
    EXPECT_EQ(fired, (std::vector{Gesture::translate, Gesture::screenshot}));
}

TEST_F(InputMonitorTest, StartMakesThreeTapsOnceAndStopRemovesThem) {
    EXPECT_TRUE(monitor.taps().empty());
    startMonitor();
    EXPECT_EQ(monitor.taps().size(), 2u);
    EXPECT_EQ(input.liveTapCount(), 3u);
    for (const auto& tap : monitor.taps()) EXPECT_TRUE(tap->isEnabled());
    const auto keyboard = monitor.taps()[0];

    EXPECT_TRUE(monitor.start()) << "running already";
    EXPECT_EQ(monitor.taps()[0], keyboard);
    EXPECT_EQ(input.liveTapCount(), 3u);
    EXPECT_EQ(logs(), "");

    monitor.stop();
    EXPECT_TRUE(monitor.taps().empty());
    EXPECT_EQ(monitor.moveTap(), nullptr);
    EXPECT_EQ(input.liveTapCount(), 0u);
    play("+ctrl +cmd wait:500 A");
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(swallowedKeys(input), "");
}

TEST_F(InputMonitorTest, StartReenablesASilentlyDisabledTap) {
    startMonitor();
    const auto keyboard = monitor.taps()[0];
    input.disableTapSilently(keyboard);
    play("+ctrl +cmd wait:500 -all");
    EXPECT_EQ(calls(), "") << "a disabled tap sees nothing";

    EXPECT_TRUE(monitor.start());
    EXPECT_EQ(monitor.taps()[0], keyboard);
    EXPECT_EQ(logs(), "info re-enabling a disabled event tap");
}

TEST_F(InputMonitorTest, StartRebuildsTapsThatStayOff) {
    startMonitor();
    const auto keyboard = monitor.taps()[0];
    input.jamTap(keyboard);
    EXPECT_TRUE(monitor.start());
    EXPECT_NE(monitor.taps()[0], keyboard);
    EXPECT_EQ(input.liveTapCount(), 3u);
    EXPECT_EQ(logs(), "info re-enabling a disabled event tap | info rebuilding event taps");
    delegate.restartClock();
    play("+ctrl +cmd wait:300");
    EXPECT_EQ(calls(), "300 holdStarted(0,0)");
}

TEST_F(InputMonitorTest, StartFailsCleanlyWithoutTapsOrSources) {
    input.setRefusesTaps(true);
    EXPECT_FALSE(monitor.start());
    EXPECT_TRUE(monitor.taps().empty());
    EXPECT_EQ(input.liveTapCount(), 0u);

    input.setRefusesTaps(false);
    input.setRefusesSources(true);
    EXPECT_FALSE(monitor.start());
    EXPECT_TRUE(monitor.taps().empty());
    EXPECT_EQ(input.liveTapCount(), 0u) << "taps without a source are not left behind";

    input.setRefusesSources(false);
    EXPECT_TRUE(monitor.start());
}

TEST_F(InputMonitorTest, StoppingDuringAHoldEndsIt) {
    startMonitor();
    play("+ctrl +cmd wait:300");
    monitor.stop();
    EXPECT_EQ(calls(), "300 holdStarted(0,0) | 300 holdEnded");
    EXPECT_FALSE(monitor.holding());
}

TEST_F(InputMonitorTest, WithoutADelegateKeysPassAndShortcutKeysAreStillSwallowed) {
    settings.translate = kPressControlOptionT;
    monitor.setDelegate(nullptr);
    startMonitor();
    play("A +ctrl +opt T -all +opt +cmd wait:300");
    EXPECT_EQ(swallowedKeys(input), "T");
    EXPECT_EQ(calls(), "");
}

TEST_F(InputMonitorTest, ADelegateThatIsGoneIsNotCalled) {
    auto gone = std::make_unique<RecordingDelegate>(main);
    monitor.setDelegate(gone.get());
    gone.reset();
    startMonitor();
    play("A +ctrl +cmd wait:300 click -all");
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(swallowedKeys(input), "");
}

TEST_F(InputMonitorTest, SuspendedNothingFiresAndTheHoldStateResets) {
    settings.screenshot = kPressControlOptionT;
    startMonitor();
    {
        InputMonitor::Suspension suspension;
        EXPECT_TRUE(InputMonitor::isSuspended());
        play("+ctrl +cmd wait:500 -all +ctrl +opt T -all");
        // A chord begun while suspended does not fire after the suspension ends...
        play("+ctrl +cmd wait:100");
        EXPECT_FALSE(monitor.chordDown());
    }
    EXPECT_FALSE(InputMonitor::isSuspended());
    play("wait:500");
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(swallowedKeys(input), "");
    // ...until the modifiers change again.
    play("-cmd +cmd wait:300 -all");
    EXPECT_EQ(calls(), "1400 holdStarted(0,0) | 1400 holdEnded");
}

TEST_F(InputMonitorTest, ASuspensionDuringAHoldEndsItAtTheNextKeyboardEvent) {
    startMonitor();
    play("+ctrl +cmd wait:300");
    InputMonitor::Suspension suspension;
    play("A");
    EXPECT_EQ(calls(), "300 holdStarted(0,0) | 300 holdEnded");
    EXPECT_FALSE(monitor.holding());
}

TEST_F(InputMonitorTest, SuspensionsNest) {
    auto first = std::make_unique<InputMonitor::Suspension>();
    auto second = std::make_unique<InputMonitor::Suspension>();
    first.reset();
    EXPECT_TRUE(InputMonitor::isSuspended()) << "one recorder stopping does not end another's";
    second.reset();
    EXPECT_FALSE(InputMonitor::isSuspended());
}

TEST_F(InputMonitorTest, NegativeHoldDelayFiresAtOnce) {
    settings.delay = -1;
    startMonitor();
    play("+ctrl +cmd");
    EXPECT_EQ(calls(), "0 holdStarted(0,0)");
}

// A desktop that only swallows keys reserved ahead hears which keys the monitor may swallow.
class ReservingInputMonitorTest : public InputMonitorTest {
protected:
    void SetUp() override {
        InputMonitorTest::SetUp();
        input.setFiltersEveryKey(false);
        settings.translate = kPressControlOptionT;
    }
    static std::vector<SwallowableKey> keysOf(std::initializer_list<SwallowableKey> keys) {
        return keys;
    }
};

TEST_F(ReservingInputMonitorTest, ReservesPressShortcutsAndClaimedKeys) {
    const SwallowableKey t{keys::t, kControl | kOption, false};
    const SwallowableKey escape{keys::escape, M(), true};
    startMonitor();
    EXPECT_EQ(input.swallowableKeys(), keysOf({t}));

    monitor.setClaimedKeys({escape});
    EXPECT_EQ(input.swallowableKeys(), keysOf({t, escape}));
    delegate.swallows = {keys::escape, keys::a};
    play("+ctrl +opt T -all +cmd Escape -all A");
    EXPECT_EQ(swallowedKeys(input), "T esc");
    ASSERT_EQ(input.unreservedSwallows().size(), 1u);
    EXPECT_EQ(input.unreservedSwallows()[0].keyCode, keys::a);

    // A changed shortcut is reserved at the next keyboard event.
    settings.translate = Shortcut::press(kControl | kOption, keys::y);
    play("+ctrl");
    EXPECT_EQ(input.swallowableKeys(), keysOf({{keys::y, kControl | kOption, false}, escape}));
    play("-all");

    settings.enabled = false;
    monitor.refreshSwallowableKeys();
    EXPECT_EQ(input.swallowableKeys(), keysOf({escape}));

    {
        InputMonitor::Suspension suspension;
        EXPECT_TRUE(input.swallowableKeys().empty()) << "the recorder must get every key";
    }
    EXPECT_EQ(input.swallowableKeys(), keysOf({escape}));
    monitor.stop();
    EXPECT_TRUE(input.swallowableKeys().empty());
}

TEST_F(ReservingInputMonitorTest, APressWithFnIsNeverReserved) {
    settings.translate = Shortcut::press(kFn | kControl | kOption, keys::t);
    startMonitor();
    EXPECT_TRUE(input.swallowableKeys().empty());
}

}  // namespace
}  // namespace tralune::testing
