#pragma once

#include <filesystem>
#include <optional>

namespace tralune::ui {
class QtMainQueue;
}

namespace tralune::app {

struct DemoOptions {
    // Where a picture of the screen is saved at each step; the demo quits after one tour.
    std::optional<std::filesystem::path> screenshots;
};

// `tralune --demo`: the real GUI on the simulated desktop with the stand-in provider, and a
// scripted tour over the sample document. Needs the QApplication; touches none of the user's
// settings, history or keys. Returns the exit status.
int runDemo(ui::QtMainQueue& main, const DemoOptions& options);

}  // namespace tralune::app
