#include "core/input/ShortcutWatcher.h"

#include <any>

#include "core/runtime/NotificationCenter.h"

namespace tralune {

using Modifiers = Shortcut::Modifiers;

ShortcutWatcher::ShortcutWatcher(InputMonitor::Gesture gesture, ModifierFlagsEvents& events,
                                 MainQueue& main)
    : gesture_(gesture), events_(events), main_(main) {}

ShortcutWatcher::~ShortcutWatcher() {
    removeMonitors();
    observer_.disconnect();
    flashTask_.cancel();
}

void ShortcutWatcher::start() {
    if (!monitors_.empty()) return;
    flags = events_.currentModifierFlags();
    for (auto scope : {ModifierFlagsEvents::Scope::local, ModifierFlagsEvents::Scope::global}) {
        auto monitor = events_.addMonitor(scope, [this](std::uint64_t f) { flags = f; });
        if (monitor) monitors_.push_back(std::move(monitor));
    }
    observer_ = NotificationCenter::defaultCenter().observe(
        InputMonitor::kShortcutFired, [this](const Notification& n) {
            const auto* fired = std::any_cast<InputMonitor::Gesture>(&n.object);
            if (fired && *fired == gesture_) flash();
        });
}

void ShortcutWatcher::stop() {
    removeMonitors();
    observer_.disconnect();
    flashTask_.cancel();
    flags = 0;
    keyFlash = false;
}

void ShortcutWatcher::removeMonitors() {
    for (const auto& monitor : monitors_) events_.removeMonitor(monitor);
    monitors_.clear();
}

void ShortcutWatcher::flash() {
    keyFlash = true;
    flashTask_ = main_.postAfter(kFlashDuration, [this] {
        flashTask_ = ScopedTimer();
        keyFlash = false;
    });
}

bool ShortcutWatcher::isPressed(std::size_t index, const Shortcut& shortcut) const {
    const auto members = shortcut.modifiers.ordered();
    if (index < members.size()) {
        return Modifiers::fromEventFlags(flags()).contains(members[index]);
    }
    return index == members.size() && shortcut.keyCode && keyFlash();
}

bool ShortcutWatcher::isDown(const Shortcut& shortcut) const {
    if (shortcut.keyCode) return keyFlash();
    return Modifiers::fromEventFlags(flags()) == shortcut.modifiers &&
           shortcut.sideMatches(flags());
}

}  // namespace tralune
