#include "core/input/ShortcutRecorder.h"

#include "core/runtime/Texts.h"

namespace tralune {

using Modifiers = Shortcut::Modifiers;

namespace {
constexpr Modifiers kChordModifiers =
    Modifiers::control | Modifiers::option | Modifiers::shift | Modifiers::command;
constexpr std::uint64_t kDeviceBits = 0xFFFF;
}  // namespace

ShortcutRecorder::ShortcutRecorder(const InputActivity& activity) : activity_(activity) {}

ShortcutRecorder::~ShortcutRecorder() = default;

void ShortcutRecorder::setShortcut(std::optional<Shortcut> shortcut) {
    if (shortcut == shortcut_) return;
    shortcut_ = std::move(shortcut);
    changed.emit();
}

void ShortcutRecorder::setRecording(bool recording) {
    if (recording == recording_) return;
    recording_ = recording;
    if (recording) {
        suspension_ = std::make_unique<InputMonitor::Suspension>();
    } else {
        suspension_.reset();
        live_ = Modifiers();
        clearChord();
    }
    recordingChanged.emit(recording);
    changed.emit();
}

void ShortcutRecorder::clearChord() {
    peak_ = Modifiers();
    peakFlags_ = 0;
    keyInChord_ = false;
}

void ShortcutRecorder::startRecording() {
    onProblem(std::nullopt);
    setRecording(true);
}

void ShortcutRecorder::stopRecording() {
    setRecording(false);
}

void ShortcutRecorder::click(double x, double width) {
    if (recording_) return stopRecording();
    if (shortcut_ && x >= width - kClearZoneWidth) {
        onProblem(std::nullopt);
        onChange(std::nullopt);
        return;
    }
    startRecording();
}

void ShortcutRecorder::press() {
    if (recording_) {
        stopRecording();
    } else {
        startRecording();
    }
}

bool ShortcutRecorder::keyDown(keys::KeyCode keyCode, std::uint64_t flags, bool isRepeat) {
    if (!recording_) {
        if (keyCode == keys::returnKey || keyCode == keys::space || keyCode == keys::keypadEnter) {
            startRecording();
            return true;
        }
        return false;
    }
    if (isRepeat) return true;
    const auto modifiers = Modifiers::fromEventFlags(flags);
    if (modifiers.intersects(kChordModifiers)) {
        keyInChord_ = true;
        commit(Shortcut::press(modifiers & kChordModifiers, keyCode));
        return true;
    }
    if (keyCode == keys::deleteKey || keyCode == keys::forwardDelete) {
        onProblem(std::nullopt);
        onChange(std::nullopt);
        stopRecording();
    } else if (keyCode == keys::escape) {
        onProblem(std::nullopt);
        stopRecording();
    } else {
        keyInChord_ = true;
        commit(Shortcut::press(Modifiers(), keyCode));
    }
    return true;
}

bool ShortcutRecorder::flagsChanged(std::uint64_t flags) {
    if (!recording_) return false;
    live_ = Modifiers::fromEventFlags(flags);
    changed.emit();
    if (!live_.isEmpty()) {
        if (peak_.isEmpty()) {
            chordStart_ = activity_.systemUptime();
            // A refused key typed before this chord is not part of it.
            keyInChord_ = false;
        }
        peak_ |= live_;
        peakFlags_ |= flags & kDeviceBits;
        return true;
    }
    if (!peak_.isEmpty() && !keyInChord_) {
        const double sinceChordStart = activity_.systemUptime() - chordStart_;
        if (activity_.secondsSinceLastKeyDown() < sinceChordStart) {
            // A key went down during the chord that never reached the field.
            clearChord();
            beep();
            onProblem(localized("The system or another app already uses these keys. Try another."));
            return true;
        }
        const auto candidate = Shortcut::hold(peak_, Shortcut::pressedSide(peakFlags_, peak_));
        clearChord();
        commit(candidate);
        return true;
    }
    clearChord();
    return true;
}

void ShortcutRecorder::commit(const Shortcut& candidate) {
    if (auto problem = validate(candidate)) {
        beep();
        onProblem(problem);
        return;
    }
    onProblem(std::nullopt);
    onChange(candidate);
    stopRecording();
}

ShortcutFieldLabel ShortcutRecorder::label() const {
    if (recording_) {
        if (!live_.isEmpty()) return {Shortcut::hold(live_).glyphs() + "…", false, true, false};
        return {localized("Press Shortcut…"), true, true, false};
    }
    if (shortcut_) return {shortcut_->title(), false, false, true};
    return {localized("Not Set"), true, false, false};
}

std::string ShortcutRecorder::accessibilityValue() const {
    if (recording_) return localized("Recording. Press the new shortcut.");
    return shortcut_ ? shortcut_->spoken() : localized("Not Set");
}

std::string ShortcutRecorder::accessibilityHelp() {
    return localized("Press to record a new shortcut. Esc cancels, Delete clears.");
}

}  // namespace tralune
