#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/input/InputMonitor.h"
#include "core/input/Shortcut.h"
#include "core/platform/InputActivity.h"
#include "core/runtime/Signal.h"

namespace tralune {

// What the shortcut field draws.
struct ShortcutFieldLabel {
    std::string text;
    bool placeholder = false;
    bool recording = false;
    bool clearable = false;
    bool operator==(const ShortcutFieldLabel&) const = default;
};

// The logic of the shortcut field: shows a gesture's shortcut and, while recording, turns the
// keys its view receives into a new one. A press is taken when its key goes down; a hold when
// its modifiers are released, with the side they were pressed on. Every candidate goes through
// `validate`; a refused one beeps and leaves the field recording. While recording, the input
// monitors are suspended so that the current shortcut does not go off. Main thread only.
class ShortcutRecorder {
public:
    // Width of the clear symbol at the trailing end of the field, in points.
    static constexpr double kClearZoneWidth = 24;

    // `activity` must outlive the recorder.
    explicit ShortcutRecorder(const InputActivity& activity);
    ~ShortcutRecorder();
    ShortcutRecorder(const ShortcutRecorder&) = delete;
    ShortcutRecorder& operator=(const ShortcutRecorder&) = delete;

    // The accessibility label (the gesture's title).
    std::string name;
    // The refusal text for a candidate, or none to accept it.
    std::function<std::optional<std::string>(const Shortcut&)> validate = [](const Shortcut&) {
        return std::optional<std::string>();
    };
    // A refusal text, or none to clear a shown one.
    std::function<void(const std::optional<std::string>&)> onProblem = [](const auto&) {};
    // The accepted shortcut, or none when the user cleared the field.
    std::function<void(const std::optional<Shortcut>&)> onChange = [](const auto&) {};
    // The system alert sound.
    std::function<void()> beep = [] {};

    // The label changed; the view redraws.
    Signal<> changed;
    // Recording began (true) or ended (false); the view takes or gives up focus, hides or shows
    // its focus ring and watches clicks elsewhere.
    Signal<bool> recordingChanged;

    const std::optional<Shortcut>& shortcut() const { return shortcut_; }
    // Redraws only when the value differs.
    void setShortcut(std::optional<Shortcut> shortcut);

    bool recording() const { return recording_; }
    Shortcut::Modifiers live() const { return live_; }
    Shortcut::Modifiers peak() const { return peak_; }
    std::uint64_t peakFlags() const { return peakFlags_; }
    double chordStart() const { return chordStart_; }
    bool keyInChord() const { return keyInChord_; }

    void startRecording();
    // Also when the view loses focus, leaves its window, or the window stops being key.
    void stopRecording();

    // A mouse down at `x` points from the leading edge of a field `width` points wide.
    void click(double x, double width);
    // The accessibility press action.
    void press();
    // A key-down the view received; false when it belongs to the normal responder chain.
    bool keyDown(keys::KeyCode keyCode, std::uint64_t flags, bool isRepeat);
    // A modifier change the view received; false when not recording.
    bool flagsChanged(std::uint64_t flags);

    ShortcutFieldLabel label() const;
    std::string accessibilityValue() const;
    static std::string accessibilityHelp();

private:
    void setRecording(bool recording);
    void commit(const Shortcut& candidate);
    void clearChord();

    const InputActivity& activity_;
    std::optional<Shortcut> shortcut_;
    bool recording_ = false;
    Shortcut::Modifiers live_;
    Shortcut::Modifiers peak_;
    std::uint64_t peakFlags_ = 0;
    double chordStart_ = 0;
    bool keyInChord_ = false;
    std::unique_ptr<InputMonitor::Suspension> suspension_;
};

}  // namespace tralune
