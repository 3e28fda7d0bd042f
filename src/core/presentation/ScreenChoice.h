#pragma once

#include <optional>

#include "core/platform/Screens.h"

namespace tralune {

// The screen for something shown at `pointer`: the first whose frame holds it (half-open),
// else the main screen, else the first screen; none without screens.
inline std::optional<Screen> screenForPointer(const Screens& screens, Point pointer) {
    const auto all = screens.screens();
    if (auto screen = screenContaining(all, screens.mainScreen(), pointer)) return screen;
    if (all.empty()) return std::nullopt;
    return all.front();
}

}  // namespace tralune
