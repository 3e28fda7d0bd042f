#pragma once

#include <functional>

namespace tralune::ui {

// For a screen grab on another thread, where the platform cannot leave this process's windows
// out: hides every shown floating panel on the GUI thread, waits until that is done (at most a
// second, so that a GUI thread busy shutting down cannot hold the grab), and returns what shows
// them again. Callable from any thread but the GUI thread's own event handling.
std::function<void()> hideFloatingPanels();

}  // namespace tralune::ui
