#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tralune {

// Port: the live state of the modifier keys, for drawing keys that go down as the user presses
// them. Flags are device-independent modifier flags with the device-dependent side bits
// (core/input/KeyCodes.h). Main thread only.
class ModifierFlagsEvents {
public:
    enum class Scope {
        local,   // changes while this application is active
        global,  // changes while another application is active
    };
    using Handler = std::function<void(std::uint64_t flags)>;

    // An installed monitor; opaque to the core.
    class Monitor {
    public:
        virtual ~Monitor() = default;
    };

    virtual ~ModifierFlagsEvents() = default;

    virtual std::uint64_t currentModifierFlags() const = 0;
    // None when the platform cannot watch in that scope.
    virtual std::shared_ptr<Monitor> addMonitor(Scope scope, Handler handler) = 0;
    virtual void removeMonitor(const std::shared_ptr<Monitor>& monitor) = 0;
};

}  // namespace tralune
