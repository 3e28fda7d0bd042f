#include "platform/sim/SimScreens.h"

namespace tralune::sim {

SimScreens::SimScreens()
    : SimScreens({Screen{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 2.0, 1u}}) {}

SimScreens::SimScreens(std::vector<Screen> screens) : screens_(std::move(screens)) {}

std::vector<Screen> SimScreens::screens() const {
    std::lock_guard lock(mutex_);
    return screens_;
}

std::optional<Screen> SimScreens::mainScreen() const {
    std::lock_guard lock(mutex_);
    if (screens_.empty()) return std::nullopt;
    return screens_.front();
}

void SimScreens::setScreens(std::vector<Screen> screens) {
    std::lock_guard lock(mutex_);
    screens_ = std::move(screens);
}

}  // namespace tralune::sim
