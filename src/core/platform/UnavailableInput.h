#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "core/platform/EventTaps.h"
#include "core/platform/InputActivity.h"
#include "core/platform/ModifierFlagsEvents.h"

namespace tralune {

// A desktop whose input cannot be watched: no tap can be made, so no gesture is ever seen.
// The pointer location comes from elsewhere when the platform knows it.
class UnavailableEventTaps final : public EventTaps {
public:
    explicit UnavailableEventTaps(std::function<Point()> pointer = {})
        : pointer_(std::move(pointer)) {}

    std::shared_ptr<EventTap> createTap(TapEventMask, TapOptions, TapCallback) override {
        return nullptr;
    }
    std::shared_ptr<EventTapSource> createSource(const std::shared_ptr<EventTap>&) override {
        return nullptr;
    }
    void addToMainLoop(const std::shared_ptr<EventTapSource>&) override {}
    void removeFromMainLoop(const std::shared_ptr<EventTapSource>&) override {}
    Point pointerLocation() const override { return pointer_ ? pointer_() : Point{}; }

private:
    std::function<Point()> pointer_;
};

// No modifier state can be read or watched.
class UnavailableModifierFlagsEvents final : public ModifierFlagsEvents {
public:
    std::uint64_t currentModifierFlags() const override { return 0; }
    std::shared_ptr<Monitor> addMonitor(Scope, Handler) override { return nullptr; }
    void removeMonitor(const std::shared_ptr<Monitor>&) override {}
};

// No typing is ever seen: the last key-down lies far in the past.
class UnavailableInputActivity final : public InputActivity {
public:
    double systemUptime() const override { return 0; }
    double secondsSinceLastKeyDown() const override { return std::numeric_limits<double>::max(); }
};

}  // namespace tralune
