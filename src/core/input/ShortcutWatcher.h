#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/input/InputMonitor.h"
#include "core/input/Shortcut.h"
#include "core/platform/ModifierFlagsEvents.h"
#include "core/runtime/MainQueue.h"
#include "core/runtime/Property.h"
#include "core/runtime/Signal.h"

namespace tralune {

// Follows the live modifier keys of the whole system and flashes the ordinary key of a shortcut
// each time the input monitor fires the watcher's gesture, so that a row of keycaps can go down
// as the user presses them. Views redraw on changes of `flags` and `keyFlash`. Main thread only.
class ShortcutWatcher {
public:
    static constexpr Duration kFlashDuration = std::chrono::milliseconds(350);

    // `events` and `main` must outlive the watcher.
    ShortcutWatcher(InputMonitor::Gesture gesture, ModifierFlagsEvents& events, MainQueue& main);
    ~ShortcutWatcher();
    ShortcutWatcher(const ShortcutWatcher&) = delete;
    ShortcutWatcher& operator=(const ShortcutWatcher&) = delete;

    InputMonitor::Gesture gesture() const { return gesture_; }
    // The modifier flags of the window system, with the side bits; empty while stopped.
    Property<std::uint64_t> flags{0};
    // True for a moment after the gesture fired.
    Property<bool> keyFlash{false};

    // Does nothing when already watching.
    void start();
    // Stops watching; every key is up afterwards.
    void stop();
    bool isWatching() const { return !monitors_.empty(); }

    // Whether keycap `index` of the shortcut's keycaps is down: a modifier while it is held, the
    // key cap after the modifiers while the key flashes.
    bool isPressed(std::size_t index, const Shortcut& shortcut) const;
    // A press while its key flashes; a hold while exactly its modifiers are held on its side.
    bool isDown(const Shortcut& shortcut) const;

private:
    void flash();
    void removeMonitors();

    InputMonitor::Gesture gesture_;
    ModifierFlagsEvents& events_;
    MainQueue& main_;
    std::vector<std::shared_ptr<ModifierFlagsEvents::Monitor>> monitors_;
    ScopedConnection observer_;
    ScopedTimer flashTask_;
};

}  // namespace tralune
