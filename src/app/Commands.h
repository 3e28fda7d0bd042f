#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tralune::app {

// A headless subcommand: `tralune NAME ARGS…`. It runs without a display or a GUI application.
struct Command {
    std::string_view name;
    std::string_view synopsis;  // one line for `tralune help`
    std::function<int(std::span<char*> args)> run;
};

std::span<const Command> commands();
const Command* findCommand(std::string_view name);
void printUsage(std::FILE* to);

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace tralune::app
