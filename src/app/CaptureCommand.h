#pragma once

#include <span>

namespace tralune::app {

// `tralune capture FIXTURE (ELEMENT-ID | X Y) [--exclude BUNDLE-ID]...`: what the text capture
// finds at a place of a simulated desktop.
int runCapture(std::span<char*> args);

}  // namespace tralune::app
