#pragma once

#include <optional>

#include "core/platform/IdleTime.h"

namespace tralune::sim {

// An idle clock that a test sets.
class SimulatedIdleTime final : public IdleTime {
public:
    std::optional<double> secondsSinceLastInput() const override { return seconds_; }
    void set(std::optional<double> seconds) { seconds_ = seconds; }

private:
    std::optional<double> seconds_;
};

}  // namespace tralune::sim
