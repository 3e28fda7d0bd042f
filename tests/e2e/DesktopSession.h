#pragma once

// A private desktop session for end-to-end tests: its own X server, session bus, accessibility
// bus (enabled before any application starts), unlocked keyring and, when installed, a window
// manager, a compositor and a tray, all under a temporary home with its own XDG directories.
// Everything started here is stopped by process id; so is anything those processes left
// behind (this process adopts orphans while a session runs). One session per process.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Processes.h"

namespace tralune::e2e {

struct SessionOptions {
    std::string screen = "1280x800x24";  // WIDTHxHEIGHTxDEPTH
    bool windowManager = true;           // openbox, when installed
    bool compositor = true;              // xcompmgr, when installed
    bool tray = true;                    // trayer, when installed
    std::filesystem::path logDirectory;  // one log per process; empty: inside the session home
    bool keepHome = false;               // leave the temporary home in place after stop()
};

class DesktopSession {
public:
    // The programs a session cannot do without that are not installed.
    static std::vector<std::string> missingPrograms();

    explicit DesktopSession(SessionOptions options = {});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts every part in order; false with `problem()` set when one could not be started.
    bool start();
    // Stops everything, newest first, then whatever descendants remain. Idempotent.
    void stop();
    const std::string& problem() const { return problem_; }

    // The environment of programs run inside the session.
    const Environment& environment() const { return environment_; }
    const std::string& display() const { return display_; }
    const std::string& busAddress() const { return busAddress_; }
    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path configHome() const { return home_ / "config"; }
    std::filesystem::path dataHome() const { return home_ / "data"; }
    std::filesystem::path cacheHome() const { return home_ / "cache"; }
    std::filesystem::path runtimeDir() const { return home_ / "run"; }
    const std::filesystem::path& logDirectory() const { return logDirectory_; }
    // What runs besides the required parts ("openbox", "xcompmgr", "trayer").
    const std::vector<std::string>& optionalParts() const { return optionalParts_; }

    // Starts a program in the session; its output goes to <logDirectory>/<logName>.log unless
    // `pipeStdout`. It is stopped with the session, or earlier by `stopChild`.
    Child spawn(const std::vector<std::string>& argv, const std::string& logName,
                const Environment& extra = {}, bool pipeStdout = false);
    // Stdout and stderr of the child together on a pipe, for a LineLog.
    Child spawnWithOutput(const std::vector<std::string>& argv, const Environment& extra = {});
    void stopChild(pid_t pid);
    // Runs a program in the session to completion: its exit status, -1 when it did not finish.
    int run(const std::vector<std::string>& argv, const std::optional<std::string>& stdinText,
            std::string* output = nullptr,
            std::chrono::milliseconds limit = std::chrono::seconds(30),
            const Environment& extra = {});

    // Whether the session bus has an owner for `name`, waiting up to `limit`.
    bool waitForBusName(const std::string& name, std::chrono::milliseconds limit) const;
    // The accessibility bus's "enabled" switch as read back from the session bus.
    std::optional<bool> accessibilityEnabled() const;

    // Whether the accessibility registry lists an application of process `pid`, waiting up to
    // `limit`: its tree can be read from then on.
    bool waitForAccessibleApplication(pid_t pid, std::chrono::milliseconds limit) const;

    // Ids of the processes the session started that still run (with their descendants).
    std::vector<pid_t> runningProcesses() const;

private:
    bool fail(std::string problem);
    bool startX();
    bool startBus();
    bool startAccessibility();
    bool startKeyring();
    void startOptional();
    std::filesystem::path logFile(const std::string& name) const;

    SessionOptions options_;
    std::filesystem::path home_;
    std::filesystem::path logDirectory_;
    Environment environment_;
    std::string display_;
    std::string busAddress_;
    std::string problem_;
    std::vector<pid_t> children_;  // in start order
    std::vector<std::string> optionalParts_;
    bool started_ = false;
};

}  // namespace tralune::e2e
