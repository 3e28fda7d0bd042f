#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/input/Shortcut.h"
#include "core/platform/Geometry.h"

namespace tralune {

// Event types, numbered as the system numbers them; a tap's event mask has bit N for type N.
enum class TapEventType : std::uint32_t {
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    otherMouseDown = 25,
    otherMouseUp = 26,
    // Notices, delivered to a tap's callback whatever its mask.
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

using TapEventMask = std::uint64_t;

// The mask bit of one type; none for types above 63.
constexpr TapEventMask maskBit(TapEventType type) {
    const auto n = static_cast<std::uint32_t>(type);
    return n > 63 ? 0 : TapEventMask{1} << n;
}

// One event as a tap sees it, in the canonical key-code and flag vocabulary
// (core/input/KeyCodes.h).
struct TapEvent {
    TapEventType type = TapEventType::keyDown;
    keys::KeyCode keyCode = 0;  // key events only
    // Device-independent modifier flags together with the device-dependent side bits.
    std::uint64_t flags = 0;
    std::int64_t autorepeat = 0;  // key down: non-zero for a repeat of a held key
    bool operator==(const TapEvent&) const = default;
};

enum class TapOptions {
    activeFilter,  // the callback decides whether the event goes on
    listenOnly,    // the callback's answer is ignored
};

enum class TapDecision { pass, swallow };

using TapCallback = std::function<TapDecision(const TapEvent&)>;

// One event tap. Disabled taps see nothing (the system may disable one on its own and then
// sends a disable notice).
class EventTap {
public:
    virtual ~EventTap() = default;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    // Stops the tap for good; its callback is never called again.
    virtual void invalidate() = 0;
};

// What attaches a tap's delivery to the main loop; opaque to the core.
class EventTapSource {
public:
    virtual ~EventTapSource() = default;
};

// A key the platform may have to reserve ahead so that its key-down can be swallowed: the key
// with exactly these modifiers (fn aside), or with any modifiers.
struct SwallowableKey {
    keys::KeyCode keyCode = 0;
    Shortcut::Modifiers modifiers;
    bool anyModifiers = false;
    bool operator==(const SwallowableKey&) const = default;
};

// Port: system-wide event taps on the main loop and the pointer location.
class EventTaps {
public:
    virtual ~EventTaps() = default;

    // None when the tap cannot be made (for example without permission to watch input).
    virtual std::shared_ptr<EventTap> createTap(TapEventMask mask, TapOptions options,
                                                TapCallback callback) = 0;
    // None when the tap cannot be attached to a loop.
    virtual std::shared_ptr<EventTapSource> createSource(const std::shared_ptr<EventTap>& tap) = 0;
    virtual void addToMainLoop(const std::shared_ptr<EventTapSource>& source) = 0;
    virtual void removeFromMainLoop(const std::shared_ptr<EventTapSource>& source) = 0;

    // Global coordinates, origin at the bottom left of the primary screen.
    virtual Point pointerLocation() const = 0;

    // Capability: whether an active filter sees every key-down and may swallow any of them. A
    // platform that cannot (it only sees other keys after the fact) swallows only the keys last
    // passed to setSwallowableKeys.
    virtual bool filtersEveryKey() const { return true; }
    // The keys whose key-downs may be swallowed from now on. Ignored by full filters.
    virtual void setSwallowableKeys(const std::vector<SwallowableKey>& keys) { (void)keys; }
};

}  // namespace tralune
