#pragma once

#include <span>

namespace tralune::app {

// `tralune defaults read [KEY] | write KEY -TYPE VALUE… | delete KEY` over the settings domain.
int runDefaults(std::span<char*> args);

}  // namespace tralune::app
