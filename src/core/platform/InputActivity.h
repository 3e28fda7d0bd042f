#pragma once

namespace tralune {

// Port: when the user last typed anywhere in the session, including keys that the system or
// another application consumed before any application saw them.
class InputActivity {
public:
    virtual ~InputActivity() = default;
    // Seconds since the system started, on the same clock as the answer below.
    virtual double systemUptime() const = 0;
    // Seconds since the last key-down event of the session; large when there was none.
    virtual double secondsSinceLastKeyDown() const = 0;
};

}  // namespace tralune
