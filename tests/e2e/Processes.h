#pragma once

// Child processes of an end-to-end run: started with an explicit environment, their output
// kept in log files (or read line by line with arrival times), stopped by process id.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tralune::e2e {

using Environment = std::vector<std::string>;  // "NAME=value" entries
using SteadyTime = std::chrono::steady_clock::time_point;

// Whether `program` is an absolute path to an executable or is found on PATH.
bool programExists(const std::string& program);

// `base` with NAME=value entries replaced or added.
Environment withVariables(Environment base, const Environment& changes);
// The value of NAME in `env`, empty when missing.
std::string variable(const Environment& env, const std::string& name);

struct SpawnOptions {
    std::vector<std::string> argv;
    Environment environment;
    std::filesystem::path log;             // stdout and stderr appended here (empty: /dev/null)
    bool pipeStdout = false;               // stdout to `Child::out` instead of the log
    std::optional<std::string> stdinText;  // written to the child's stdin, then closed
    bool inheritOutput = false;            // stdout and stderr stay this process's
};

struct Child {
    pid_t pid = -1;
    int out = -1;  // the child's stdout when piped
};

// Starts a child; pid -1 when it could not be started.
Child spawn(const SpawnOptions& options);

// One line from `fd`, or nothing when the limit passed or the stream ended first.
std::optional<std::string> readLine(int fd, std::chrono::milliseconds limit);

// Sends SIGTERM, waits up to `grace`, then SIGKILL; reaps the child. Safe on a stopped child.
void stopProcess(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

// Whether the process runs (a zombie does not count).
bool isRunning(pid_t pid);

// Ids of the running processes whose parent is `parent`, and their descendants.
std::vector<pid_t> descendantsOf(pid_t parent);

// Makes this process adopt orphaned descendants, so that daemons which detach from a child
// (bus activation, double forks) can still be found and stopped by id.
void becomeSubreaper();

// Runs a command to completion with a time limit; its stdout in `output`. -1: did not start
// or was killed at the limit.
int runToCompletion(const SpawnOptions& options, std::string* output,
                    std::chrono::milliseconds limit);

// A child's output read line by line on a thread, each line stamped with its arrival on the
// monotonic clock and also appended to a log file.
class LineLog {
public:
    struct Line {
        SteadyTime at;
        std::string text;
    };

    LineLog(int fd, std::filesystem::path copy);
    ~LineLog();
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    std::size_t size() const;
    std::vector<Line> lines() const;
    // The first line at index `from` or later containing `needle`, waiting up to `limit`.
    std::optional<Line> waitFor(const std::string& needle, std::size_t from,
                                std::chrono::milliseconds limit) const;

private:
    void readLoop();

    int fd_;
    std::filesystem::path copy_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Line> lines_;
    bool ended_ = false;
    std::thread reader_;
};

}  // namespace tralune::e2e
