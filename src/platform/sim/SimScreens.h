#pragma once

#include <mutex>

#include "core/platform/Screens.h"

namespace tralune::sim {

// A desktop of made-up screens. The first one is the main screen.
class SimScreens final : public Screens {
public:
    // One 1440 × 900 point screen at backing scale 2, display number 1.
    SimScreens();
    explicit SimScreens(std::vector<Screen> screens);

    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;
    void setScreens(std::vector<Screen> screens);

private:
    mutable std::mutex mutex_;
    std::vector<Screen> screens_;
};

}  // namespace tralune::sim
