#include "core/runtime/AppRelauncher.h"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/runtime/Log.h"

extern char** environ;

namespace tralune {

namespace {
struct Installed {
    std::mutex mutex;
    std::optional<AppRelauncher::Launch> launch;
    std::function<void()> terminate;
    std::string shell = "/bin/sh";
};

Installed& installed() {
    static Installed state;
    return state;
}
}  // namespace

AppRelauncher::Launch AppRelauncher::currentLaunch(int argc, char** argv) {
    Launch launch;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        launch.executable = self.string();
    } else if (argc > 0 && argv[0]) {
        launch.executable = argv[0];  // the shell finds a bare name on PATH
    }
    for (int i = 1; i < argc; ++i) launch.arguments.emplace_back(argv[i]);
    return launch;
}

void AppRelauncher::install(Launch launch, std::function<void()> terminate, std::string shell) {
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    state.launch = std::move(launch);
    state.terminate = std::move(terminate);
    state.shell = std::move(shell);
}

std::vector<std::string> AppRelauncher::waitingCommand(const Launch& launch, long waitFor,
                                                       const std::string& shell) {
    std::vector<std::string> command{shell, "-c", std::string(kWaitingScript), launch.executable,
                                     std::to_string(waitFor)};
    command.insert(command.end(), launch.arguments.begin(), launch.arguments.end());
    return command;
}

std::optional<long> AppRelauncher::startWaiting(const Launch& launch, long waitFor,
                                                const std::string& shell) {
    const auto command = waitingCommand(launch, waitFor, shell);
    std::vector<char*> argv;
    for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    // Its own session: the script must outlive this process and its terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int error =
        ::posix_spawn(&child, shell.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        Logger("app").error("cannot start the relaunch script: " +
                            std::string(std::strerror(error)));
        return std::nullopt;
    }
    return static_cast<long>(child);
}

void AppRelauncher::relaunch() {
    auto& state = installed();
    std::optional<Launch> launch;
    std::function<void()> terminate;
    std::string shell;
    {
        std::lock_guard lock(state.mutex);
        launch = state.launch;
        terminate = state.terminate;
        shell = state.shell;
    }
    if (launch) {
        startWaiting(*launch, static_cast<long>(::getpid()), shell);
    } else {
        Logger("app").error("relaunch requested before the launch was recorded");
    }
    if (terminate) terminate();
}

}  // namespace tralune
