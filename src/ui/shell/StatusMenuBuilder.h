#pragma once

#include <functional>
#include <vector>

#include "core/shell/StatusMenu.h"

class QMenu;

namespace tralune::ui {

// Fills `menu` (emptied first) with the core's status items; choosing one tells `chosen` its
// action and payload.
void buildStatusMenu(QMenu& menu, const std::vector<StatusMenuItem>& items,
                     const std::function<void(const StatusMenuItem&)>& chosen);

}  // namespace tralune::ui
