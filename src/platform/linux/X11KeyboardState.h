#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "core/input/KeyCodes.h"
#include "core/platform/EventTaps.h"

namespace tralune::linux_desktop {

// X key codes are evdev codes plus 8 on every server that uses the evdev or libinput driver
// (and on Xvfb). Keys are translated by position through the core's evdev table, so a key
// keeps its canonical code whatever layout is active, as stored shortcuts expect.
std::optional<keys::KeyCode> canonicalKeyCode(unsigned xKeyCode);
// None for canonical keys X cannot send (fn).
std::optional<unsigned> xKeyCodeFor(keys::KeyCode keyCode);
// Control, Option, Command and Shift of either side, Caps Lock and fn.
bool isModifierKey(keys::KeyCode keyCode);

// The keyboard as the watched key events show it. X reports the core modifier state without
// sides, so the modifier keys themselves are tracked here: each physical modifier key sets its
// side bit and the device-independent flag of its family. Control, Alt, Super and Shift are
// Control, Option, Command and Shift; there is no fn.
class KeyboardState {
public:
    // What the taps see for a key going down or up: a key event for ordinary keys (a key-down for
    // a key already down is an auto-repeat), flags-changed for modifier keys. None for keys
    // outside the table, modifier repeats and releases of keys that were not down.
    std::optional<TapEvent> press(unsigned xKeyCode);
    std::optional<TapEvent> release(unsigned xKeyCode);

    bool isDown(unsigned xKeyCode) const { return down_.contains(xKeyCode); }
    std::uint64_t flags() const { return flags_; }
    // Caps Lock is a lock, not a held key: its flag follows the server's lock state.
    void setCapsLocked(bool locked);
    void reset();

private:
    std::set<unsigned> down_;
    std::uint64_t flags_ = 0;
};

// Tells the recorded copy of a replayed key-down from the user's own key-downs, so that the
// taps see each key once. A replay is a press and a release sent after the user's press; the
// user's release may come before it (a quick tap) or after it (a held key). A press that XTest
// drops (the key is already down on the XTest device itself) leaves only the release.
class ReplayedKeys {
public:
    // A replay of the key was sent; `releasesFirst` releases of the user's are still to be
    // recorded before the replay's own events.
    void replayed(unsigned xKeyCode, int releasesFirst);
    // Whether a recorded key-down is the replay's.
    bool isReplayPress(unsigned xKeyCode);
    // A recorded key-up; it ends the replay once the user's earlier releases are through.
    void released(unsigned xKeyCode);
    void clear() { pending_.clear(); }

private:
    struct Pending {
        int releasesFirst = 0;
        bool pressSeen = false;
    };
    std::map<unsigned, Pending> pending_;
};

}  // namespace tralune::linux_desktop
