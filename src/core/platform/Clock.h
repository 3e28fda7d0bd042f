#pragma once

#include <chrono>

namespace tralune {

using Duration = std::chrono::nanoseconds;
using MonoTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// Where time comes from. Tests drive a virtual clock; the desktop uses the system's.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic: for timers, throttles and timeouts.
    virtual MonoTime now() const = 0;
    // Calendar time: for dates that are stored or shown.
    virtual WallTime wallNow() const = 0;
};

class SystemClock final : public Clock {
public:
    MonoTime now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

inline constexpr Duration milliseconds(double ms) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double, std::milli>(ms));
}
inline constexpr Duration seconds(double s) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
inline constexpr double toSeconds(Duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace tralune
