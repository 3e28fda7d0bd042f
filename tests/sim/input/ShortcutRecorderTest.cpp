#include <gtest/gtest.h>

#include "InputScript.h"
#include "core/input/ShortcutRecorder.h"

namespace tralune::testing {
namespace {

using Side = Shortcut::Side;

// The field's view: receives what reaches the front application while the settings window is
// in front, and hands it to the recorder.
class ShortcutRecorderTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        recorder.validate = [](const Shortcut& s) { return s.problem(); };
        recorder.beep = [this] { events.push_back("beep"); };
        recorder.onProblem = [this](const std::optional<std::string>& p) {
            events.push_back("problem: " + p.value_or("none"));
        };
        recorder.onChange = [this](const std::optional<Shortcut>& s) {
            events.push_back("change: " + (s ? s->title() : std::string("none")));
            recorder.setShortcut(s);
        };
        input.setFrontApplication([this](const TapEvent& e) {
            if (e.type == TapEventType::keyDown) {
                recorder.keyDown(e.keyCode, e.flags, e.autorepeat != 0);
            } else if (e.type == TapEventType::flagsChanged) {
                recorder.flagsChanged(e.flags);
            }
        });
    }
    void play(std::string_view script) { InputScript(input, main).run(script); }
    void startRecording() {
        recorder.startRecording();
        events.clear();
    }

    VirtualMainQueue main;
    sim::SimulatedInput input{main.clock()};
    ShortcutRecorder recorder{input};
    std::vector<std::string> events;
};

struct RecordCase {
    const char* name;
    const char* typed;
    const char* events;
    bool stillRecording;
};

TEST_F(ShortcutRecorderTest, TypedSequences) {
    const RecordCase cases[] = {
        {"control and command, released, on a keyboard without sides",
         "nosides +ctrl +cmd -cmd -ctrl", "problem: none | change: Hold ⌃⌘", false},
        {"left control and left command give a left hold", "+ctrl +cmd -all",
         "problem: none | change: Hold Left ⌃⌘", false},
        {"right keys give a right hold", "+rctrl wait:10 +rcmd -rctrl -rcmd",
         "problem: none | change: Hold Right ⌃⌘", false},
        {"left control with right command gives either side", "+ctrl +rcmd -all",
         "problem: none | change: Hold ⌃⌘", false},
        {"releasing one key keeps the chord's peak", "+ctrl +cmd -cmd +shift -all",
         "problem: none | change: Hold Left ⌃⇧⌘", false},
        {"a press is taken as the key goes down", "+ctrl +opt T", "problem: none | change: ⌃⌥T",
         false},
        {"releasing after a press records nothing more", "+ctrl +opt T -all",
         "problem: none | change: ⌃⌥T", false},
        {"the Fn flag is dropped from a press", "+ctrl +opt T/fn", "problem: none | change: ⌃⌥T",
         false},
        {"command-T is refused and recording goes on", "+cmd T -cmd",
         "beep | problem: ⌘ alone would override apps’ own shortcuts. Add ⌥ or ⌃.", true},
        {"escape after a refusal leaves the shortcut as it was", "+cmd T -cmd Escape",
         "beep | problem: ⌘ alone would override apps’ own shortcuts. Add ⌥ or ⌃. | "
         "problem: none",
         false},
        {"delete clears", "BackSpace", "problem: none | change: none", false},
        {"forward delete clears", "Delete", "problem: none | change: none", false},
        {"F5 alone", "F5", "problem: none | change: F5", false},
        {"F5 with the Fn flag the system adds", "F5/fn", "problem: none | change: F5", false},
        {"T alone is refused", "T",
         "beep | problem: A combination needs ⌘, ⌥ or ⌃ (except F1 to F20)", true},
        {"T with only shift is refused", "+shift T -shift",
         "beep | problem: A combination needs ⌘, ⌥ or ⌃ (except F1 to F20)", true},
        {"auto-repeats are ignored", "T*3",
         "beep | problem: A combination needs ⌘, ⌥ or ⌃ (except F1 to F20)", true},
        {"a system shortcut's chord is refused by name", "+ctrl space",
         "beep | problem: macOS uses this for “Select the previous input source”. Turn it off "
         "in System Settings › Keyboard › Keyboard Shortcuts, or try another.",
         true},
        {"a chord whose key the system consumed", "+ctrl wait:100 Up!sys wait:100 -ctrl",
         "beep | problem: The system or another app already uses these keys. Try another.", true},
        {"after a consumed chord the next one records",
         "+ctrl wait:100 Up!sys -ctrl wait:100 "
         "+ctrl +cmd wait:100 -all",
         "beep | problem: The system or another app already uses these keys. Try another. | "
         "problem: none | change: Hold Left ⌃⌘",
         false},
        {"a refused key before a chord does not spoil it", "T wait:100 +ctrl +cmd -all",
         "beep | problem: A combination needs ⌘, ⌥ or ⌃ (except F1 to F20) | problem: none | "
         "change: Hold Left ⌃⌘",
         false},
        {"shift alone is refused as a hold", "+shift -shift",
         "beep | problem: Holding ⇧ alone would trigger while typing capitals. Try another.", true},
        {"fn alone is refused while fn does something", "+fn -fn",
         "beep | problem: fn is set to “a system feature”. In System Settings › Keyboard, set "
         "“Press fn key to” to “Do Nothing”, or try another.",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.setShortcut(Shortcut::hold(kOption | kCommand));
        startRecording();
        play(c.typed);
        EXPECT_EQ(joined(events), c.events);
        EXPECT_EQ(recorder.recording(), c.stillRecording);
        EXPECT_EQ(InputMonitor::isSuspended(), c.stillRecording);
        if (std::string_view(c.name).starts_with("escape")) {
            EXPECT_EQ(recorder.shortcut(), Shortcut::hold(kOption | kCommand));
        }
        input.releaseAllModifiers();
        input.setReportsSides(true);
        recorder.stopRecording();
        main.advance(seconds(1));
    }
}

TEST_F(ShortcutRecorderTest, AnFnHoldIsTakenWhenFnDoesNothing) {
    systemDefaults->set(std::string(SystemShortcuts::kToolboxSuite),
                        std::string(SystemShortcuts::kFnUsageKey), 0);
    startRecording();
    play("+fn -fn");
    EXPECT_EQ(joined(events), "problem: none | change: Hold fn ");
}

TEST_F(ShortcutRecorderTest, RecordingSuspendsTheMonitorSoTheCurrentShortcutDoesNotFire) {
    FixedInputSettings settings;
    settings.translate = Shortcut::press(kControl | kOption, keys::t);
    RecordingDelegate delegate{main};
    InputMonitor monitor{input, main, settings};
    monitor.setDelegate(&delegate);
    ASSERT_TRUE(monitor.start());
    recorder.setShortcut(settings.translate);

    startRecording();
    play("+ctrl +opt T -all");
    EXPECT_EQ(joined(delegate.calls), "");
    EXPECT_TRUE(input.swallowed().empty()) << "the field gets the key";
    EXPECT_EQ(joined(events), "problem: none | change: ⌃⌥T");

    // Recording ended with the commit, and the shortcut works again.
    play("+ctrl +opt T -all");
    EXPECT_EQ(joined(delegate.calls), "0 translateRequested(0,0)");
}

TEST_F(ShortcutRecorderTest, ClicksStartStopAndClear) {
    startRecording();
    recorder.click(10, 168);
    EXPECT_FALSE(recorder.recording()) << "a click while recording stops";

    recorder.click(160, 168);
    EXPECT_TRUE(recorder.recording()) << "without a shortcut there is nothing to clear";
    recorder.stopRecording();

    recorder.setShortcut(Shortcut::hold(kControl | kCommand));
    events.clear();
    recorder.click(144, 168);
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(joined(events), "problem: none | change: none");
    EXPECT_EQ(recorder.shortcut(), std::nullopt);

    recorder.setShortcut(Shortcut::hold(kControl | kCommand));
    events.clear();
    recorder.click(143, 168);
    EXPECT_TRUE(recorder.recording());
    EXPECT_EQ(joined(events), "problem: none");
}

TEST_F(ShortcutRecorderTest, OnlyReturnSpaceAndEnterStartRecordingFromTheKeyboard) {
    for (auto key : {keys::returnKey, keys::space, keys::keypadEnter}) {
        EXPECT_TRUE(recorder.keyDown(key, 0, false));
        EXPECT_TRUE(recorder.recording());
        recorder.stopRecording();
    }
    EXPECT_FALSE(recorder.keyDown(keys::t, 0, false));
    EXPECT_FALSE(recorder.keyDown(keys::escape, 0, false));
    EXPECT_FALSE(recorder.flagsChanged(eventflags::control));
    EXPECT_FALSE(recorder.recording());

    recorder.press();
    EXPECT_TRUE(recorder.recording()) << "the accessibility press action";
    recorder.press();
    EXPECT_FALSE(recorder.recording());
}

TEST_F(ShortcutRecorderTest, LabelAndAccessibilityValue) {
    EXPECT_EQ(recorder.label(), (ShortcutFieldLabel{"Not Set", true, false, false}));
    EXPECT_EQ(recorder.accessibilityValue(), "Not Set");

    recorder.setShortcut(Shortcut::hold(kOption, Side::left));
    EXPECT_EQ(recorder.label(), (ShortcutFieldLabel{"Hold Left ⌥", false, false, true}));
    EXPECT_EQ(recorder.accessibilityValue(), "Hold Left Option");

    startRecording();
    EXPECT_EQ(recorder.label(), (ShortcutFieldLabel{"Press Shortcut…", true, true, false}));
    EXPECT_EQ(recorder.accessibilityValue(), "Recording. Press the new shortcut.");
    play("+ctrl +opt");
    EXPECT_EQ(recorder.label(), (ShortcutFieldLabel{"⌃⌥…", false, true, false}));
    play("+fn");
    EXPECT_EQ(recorder.label().text, "fn ⌃⌥…");
    play("-all");
    EXPECT_EQ(ShortcutRecorder::accessibilityHelp(),
              "Press to record a new shortcut. Esc cancels, Delete clears.");
}

TEST_F(ShortcutRecorderTest, ChangesAreAnnouncedOnce) {
    int redraws = 0;
    std::vector<bool> recordingChanges;
    ScopedConnection a = recorder.changed.connect([&] { ++redraws; });
    ScopedConnection b =
        recorder.recordingChanged.connect([&](bool on) { recordingChanges.push_back(on); });
    recorder.setShortcut(Shortcut::hold(kControl | kCommand));
    recorder.setShortcut(Shortcut::hold(kControl | kCommand));
    EXPECT_EQ(redraws, 1) << "an equal shortcut redraws nothing";
    recorder.startRecording();
    recorder.startRecording();
    recorder.stopRecording();
    EXPECT_EQ(recordingChanges, (std::vector{true, false}));
}

TEST_F(ShortcutRecorderTest, StoppingForgetsTheChordAndEndsTheSuspension) {
    startRecording();
    play("+ctrl +cmd");
    EXPECT_EQ(recorder.peak(), kControl | kCommand);
    EXPECT_NE(recorder.peakFlags(), 0u);
    recorder.stopRecording();  // e.g. the window stopped being key
    EXPECT_EQ(recorder.live(), M());
    EXPECT_EQ(recorder.peak(), M());
    EXPECT_EQ(recorder.peakFlags(), 0u);
    EXPECT_FALSE(InputMonitor::isSuspended());
    play("-all");
    EXPECT_EQ(joined(events), "") << "modifiers released after stopping record nothing";
}

TEST_F(ShortcutRecorderTest, AFieldDestroyedWhileRecordingEndsTheSuspension) {
    {
        ShortcutRecorder field{input};
        field.startRecording();
        EXPECT_TRUE(InputMonitor::isSuspended());
    }
    EXPECT_FALSE(InputMonitor::isSuspended());
}

}  // namespace
}  // namespace tralune::testing
