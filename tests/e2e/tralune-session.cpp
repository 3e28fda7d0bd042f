// tralune-session: runs a command inside a private desktop session (X server, session bus,
// accessibility bus, unlocked keyring, window manager, compositor, tray) and stops everything
// by process id when the command ends. Without a command it prints the session's variables
// and waits for Ctrl+C, for trying things by hand.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "DesktopSession.h"

namespace {
volatile sig_atomic_t stopRequested = 0;
void onSignal(int) {
    stopRequested = 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: tralune-session [--screen WxHxD] [--no-wm] [--no-compositor] [--no-tray]\n"
                 "                       [--logs DIR] [--keep] [-- COMMAND ARGS...]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    tralune::e2e::SessionOptions options;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        } else if (arg == "--screen" && i + 1 < argc) {
            options.screen = argv[++i];
        } else if (arg == "--logs" && i + 1 < argc) {
            options.logDirectory = argv[++i];
        } else if (arg == "--no-wm") {
            options.windowManager = false;
        } else if (arg == "--no-compositor") {
            options.compositor = false;
        } else if (arg == "--no-tray") {
            options.tray = false;
        } else if (arg == "--keep") {
            options.keepHome = true;
        } else {
            return usage();
        }
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    tralune::e2e::DesktopSession session(options);
    if (!session.start()) {
        std::fprintf(stderr, "tralune-session: %s\n", session.problem().c_str());
        return 77;
    }
    for (const auto& name :
         {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
          "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND"}) {
        std::fprintf(stderr, "export %s='%s'\n", name,
                     tralune::e2e::variable(session.environment(), name).c_str());
    }
    std::fprintf(stderr, "# logs: %s; also running:", session.logDirectory().c_str());
    for (const auto& part : session.optionalParts()) std::fprintf(stderr, " %s", part.c_str());
    std::fprintf(stderr, "\n");

    int status = 0;
    if (command.empty()) {
        while (!stopRequested) pause();
    } else {
        tralune::e2e::SpawnOptions spawn{command, session.environment(), {}, false, std::nullopt};
        spawn.inheritOutput = true;
        const auto child = tralune::e2e::spawn(spawn);
        if (child.pid <= 0) {
            status = 127;
        } else {
            int raw = 0;
            while (waitpid(child.pid, &raw, 0) < 0 && !stopRequested) {
            }
            if (stopRequested) {
                tralune::e2e::stopProcess(child.pid);
                status = 130;
            } else {
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            }
        }
    }
    session.stop();
    return status;
}
