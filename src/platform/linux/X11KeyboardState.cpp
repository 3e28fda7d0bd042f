#include "platform/linux/X11KeyboardState.h"

namespace tralune::linux_desktop {

namespace {

namespace ef = eventflags;

// X key codes are 8 bits; the first eight are unused.
constexpr unsigned kEvdevOffset = 8;

struct ModifierKey {
    keys::KeyCode code;
    std::uint64_t sideBit;
    std::uint64_t familyFlag;
};

constexpr ModifierKey kModifierKeys[] = {
    {keys::control, ef::leftControl, ef::control},
    {keys::rightControl, ef::rightControl, ef::control},
    {keys::shift, ef::leftShift, ef::shift},
    {keys::rightShift, ef::rightShift, ef::shift},
    {keys::option, ef::leftOption, ef::option},
    {keys::rightOption, ef::rightOption, ef::option},
    {keys::command, ef::leftCommand, ef::command},
    {keys::rightCommand, ef::rightCommand, ef::command},
};

const ModifierKey* modifierKey(keys::KeyCode code) {
    for (const auto& key : kModifierKeys) {
        if (key.code == code) return &key;
    }
    return nullptr;
}

// The device-independent flags follow from the side bits still down.
std::uint64_t withFamilies(std::uint64_t flags) {
    for (const auto family : {ef::control, ef::shift, ef::option, ef::command}) {
        flags &= ~family;
    }
    for (const auto& key : kModifierKeys) {
        if (flags & key.sideBit) flags |= key.familyFlag;
    }
    return flags;
}

}  // namespace

std::optional<keys::KeyCode> canonicalKeyCode(unsigned xKeyCode) {
    if (xKeyCode < kEvdevOffset) return std::nullopt;
    return keys::keyCodeForEvdev(static_cast<int>(xKeyCode - kEvdevOffset));
}

std::optional<unsigned> xKeyCodeFor(keys::KeyCode keyCode) {
    const auto evdev = keys::evdevForKeyCode(keyCode);
    if (!evdev || *evdev + kEvdevOffset > 255) return std::nullopt;
    return static_cast<unsigned>(*evdev) + kEvdevOffset;
}

bool isModifierKey(keys::KeyCode keyCode) {
    return modifierKey(keyCode) != nullptr || keyCode == keys::capsLock ||
           keyCode == keys::function;
}

std::optional<TapEvent> KeyboardState::press(unsigned xKeyCode) {
    const auto code = canonicalKeyCode(xKeyCode);
    if (!code) return std::nullopt;
    const bool repeat = !down_.insert(xKeyCode).second;
    if (*code == keys::capsLock) {
        if (repeat) return std::nullopt;
        flags_ ^= ef::capsLock;
        return TapEvent{TapEventType::flagsChanged, *code, flags_, 0};
    }
    if (const auto* modifier = modifierKey(*code)) {
        if (repeat) return std::nullopt;
        flags_ = withFamilies(flags_ | modifier->sideBit);
        return TapEvent{TapEventType::flagsChanged, *code, flags_, 0};
    }
    return TapEvent{TapEventType::keyDown, *code, flags_, repeat ? 1 : 0};
}

std::optional<TapEvent> KeyboardState::release(unsigned xKeyCode) {
    const auto code = canonicalKeyCode(xKeyCode);
    if (!code || down_.erase(xKeyCode) == 0) return std::nullopt;
    if (*code == keys::capsLock) return std::nullopt;
    if (const auto* modifier = modifierKey(*code)) {
        flags_ = withFamilies(flags_ & ~modifier->sideBit);
        return TapEvent{TapEventType::flagsChanged, *code, flags_, 0};
    }
    return TapEvent{TapEventType::keyUp, *code, flags_, 0};
}

void KeyboardState::setCapsLocked(bool locked) {
    flags_ = locked ? flags_ | ef::capsLock : flags_ & ~ef::capsLock;
}

void KeyboardState::reset() {
    down_.clear();
    flags_ &= ef::capsLock;
}

void ReplayedKeys::replayed(unsigned xKeyCode, int releasesFirst) {
    pending_[xKeyCode] = Pending{releasesFirst, false};
}

bool ReplayedKeys::isReplayPress(unsigned xKeyCode) {
    const auto it = pending_.find(xKeyCode);
    if (it == pending_.end() || it->second.releasesFirst > 0 || it->second.pressSeen) return false;
    it->second.pressSeen = true;
    return true;
}

void ReplayedKeys::released(unsigned xKeyCode) {
    const auto it = pending_.find(xKeyCode);
    if (it == pending_.end()) return;
    if (it->second.releasesFirst > 0) {
        --it->second.releasesFirst;
    } else {
        pending_.erase(it);
    }
}

}  // namespace tralune::linux_desktop
