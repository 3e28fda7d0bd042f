#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tralune::linux_desktop {

// Runs a program (looked up on PATH) with no standard input and standard error discarded, and
// returns what it wrote to standard output when it exits with status 0. None when it cannot be
// started, fails, or is still running at the deadline (it is then killed and reaped).
std::optional<std::string> processOutput(
    const std::vector<std::string>& argv,
    std::chrono::milliseconds deadline = std::chrono::milliseconds(1000));

}  // namespace tralune::linux_desktop
