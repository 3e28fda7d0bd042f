#pragma once

#include <optional>

namespace tralune {

// Port: how long the user has left the keyboard and the pointer alone, session-wide.
class IdleTime {
public:
    virtual ~IdleTime() = default;
    // Seconds since the last user input; none when the platform cannot tell.
    virtual std::optional<double> secondsSinceLastInput() const = 0;
};

// For platforms without an idle clock.
class UnknownIdleTime final : public IdleTime {
public:
    std::optional<double> secondsSinceLastInput() const override { return std::nullopt; }
};

}  // namespace tralune
