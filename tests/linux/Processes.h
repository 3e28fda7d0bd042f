#pragma once

// Small helpers for tests that start real processes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tralune::testing {

struct Child {
    pid_t pid = -1;
    int in = -1;   // the child's standard input, when piped
    int out = -1;  // the child's standard output, when piped
};

// With `newGroup` the child leads a process group of its own, which stopGroup ends with
// everything the child started in turn.
inline Child spawnChild(const std::vector<std::string>& argv, bool pipeIn, bool pipeOut,
                        bool newGroup = false) {
    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
    if (pipeIn && pipe2(inPipe, O_CLOEXEC) != 0) return {};
    if (pipeOut && pipe2(outPipe, O_CLOEXEC) != 0) return {};
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (newGroup) setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        dup2(pipeIn ? inPipe[0] : null, 0);
        dup2(pipeOut ? outPipe[1] : null, 1);
        dup2(null, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    // Both sides set the group, so that it exists whichever runs first.
    if (newGroup && pid > 0) setpgid(pid, pid);
    Child child{pid, -1, -1};
    if (pipeIn) {
        close(inPipe[0]);
        child.in = inPipe[1];
    }
    if (pipeOut) {
        close(outPipe[1]);
        child.out = outPipe[0];
    }
    return child;
}

// Reads one line, giving up after `limit`.
inline std::string readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

inline void stopChild(Child& child) {
    if (child.in >= 0) close(child.in);
    if (child.out >= 0) close(child.out);
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
    }
    child = {};
}

// Ends a child started with `newGroup` and every process of its group.
inline void stopGroup(Child& child) {
    if (child.pid > 0) kill(-child.pid, SIGTERM);
    stopChild(child);
}

// Whether a process with this id runs (a zombie does not count).
inline bool isRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content;
    if (!std::getline(stat, content)) return false;
    const auto paren = content.rfind(')');
    return paren != std::string::npos && paren + 2 < content.size() && content[paren + 2] != 'Z';
}

// Ids of the running processes whose command line contains `needle`.
inline std::vector<pid_t> processesWith(const std::string& needle) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream cmd(entry.path() / "cmdline");
        std::string line((std::istreambuf_iterator<char>(cmd)), {});
        if (line.find(needle) != std::string::npos && isRunning(std::stoi(name))) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

// Whether every process matching `needle` is gone within `limit`. A killed process needs a
// moment before it stops running.
inline bool noneRemain(const std::string& needle, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!processesWith(needle).empty()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        usleep(10000);
    }
    return true;
}

inline std::filesystem::path makeTempDir(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace tralune::testing
