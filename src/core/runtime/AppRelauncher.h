#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tralune {

// Quits the application and starts it again, for permissions that only a fresh process gets.
// A small shell script waits until this process has exited, then starts the same executable
// with the same arguments.
class AppRelauncher {
public:
    struct Launch {
        std::string executable;
        std::vector<std::string> arguments;  // without the program name
    };

    // $0 is the executable, $1 the process to wait for, the rest its arguments. Every
    // expansion is quoted, so paths and arguments with spaces survive.
    static constexpr std::string_view kWaitingScript =
        "while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; shift; exec \"$0\" \"$@\"";

    // How this process was started, read at start: later the executable may have been
    // replaced on disk (an upgrade) and /proc/self/exe would no longer name it.
    static Launch currentLaunch(int argc, char** argv);

    // Done once by the program at start; `terminate` quits the application normally.
    static void install(Launch launch, std::function<void()> terminate,
                        std::string shell = "/bin/sh");

    // Starts the waiting script and quits. A script that cannot be started is logged and the
    // application still quits; the user starts it again by hand.
    static void relaunch();

    // The script's command line.
    static std::vector<std::string> waitingCommand(const Launch& launch, long waitFor,
                                                   const std::string& shell = "/bin/sh");
    // Starts the script in its own session, with no inherited descriptors beyond the standard
    // three; its process id, or nullopt when it could not be started.
    static std::optional<long> startWaiting(const Launch& launch, long waitFor,
                                            const std::string& shell = "/bin/sh");
};

}  // namespace tralune
