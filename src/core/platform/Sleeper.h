#pragma once

#include <thread>

#include "core/platform/Clock.h"

namespace tralune {

// Port: blocking the calling (non-main) thread for a while. The simulated desktop lets its
// own time pass instead, so that what it shows can change between two looks.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepFor(Duration duration) = 0;
};

class ThreadSleeper final : public Sleeper {
public:
    void sleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace tralune
