#include "Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

namespace tralune::e2e {

bool programExists(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

Environment withVariables(Environment base, const Environment& changes) {
    for (const auto& change : changes) {
        const auto name = change.substr(0, change.find('=') + 1);
        std::erase_if(base, [&](const std::string& e) { return e.starts_with(name); });
        base.push_back(change);
    }
    return base;
}

std::string variable(const Environment& env, const std::string& name) {
    for (const auto& e : env) {
        if (e.size() > name.size() && e.starts_with(name) && e[name.size()] == '=') {
            return e.substr(name.size() + 1);
        }
    }
    return {};
}

Child spawn(const SpawnOptions& options) {
    int outPipe[2] = {-1, -1}, inPipe[2] = {-1, -1};
    if (options.pipeStdout && pipe2(outPipe, O_CLOEXEC) != 0) return {};
    if (options.stdinText && pipe2(inPipe, O_CLOEXEC) != 0) return {};
    std::vector<char*> args, env;
    for (const auto& a : options.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : options.environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const std::string log = options.log.empty() ? "/dev/null" : options.log.string();

    const pid_t pid = fork();
    if (pid == 0) {
        // Default signal handling: a test runner may have changed it.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int null = open("/dev/null", O_RDWR);
        dup2(options.stdinText ? inPipe[0] : null, 0);
        if (!options.inheritOutput) {
            dup2(options.pipeStdout ? outPipe[1] : logFd, 1);
            dup2(logFd, 2);
        }
        execvpe(args[0], args.data(), env.data());
        dprintf(2, "e2e: cannot run %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    Child child{pid, -1};
    if (options.pipeStdout) {
        close(outPipe[1]);
        child.out = outPipe[0];
    }
    if (options.stdinText) {
        close(inPipe[0]);
        signal(SIGPIPE, SIG_IGN);  // a child that exits early must not end this process
        const std::string& text = *options.stdinText;
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(inPipe[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(inPipe[1]);
    }
    if (pid < 0) child.pid = -1;
    return child;
}

std::optional<std::string> readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
    return std::nullopt;
}

bool isRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content;
    if (!std::getline(stat, content)) return false;
    const auto paren = content.rfind(')');
    return paren != std::string::npos && paren + 2 < content.size() && content[paren + 2] != 'Z';
}

namespace {
// Reaps `pid` if it is our child; true once it is gone.
bool reapedOrGone(pid_t pid) {
    const pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno == ECHILD) return !isRunning(pid);
    return false;
}

pid_t parentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content;
    if (!std::getline(stat, content)) return -1;
    const auto paren = content.rfind(')');
    if (paren == std::string::npos || paren + 4 >= content.size()) return -1;
    // ") S PPID ..."
    return static_cast<pid_t>(std::atoi(content.c_str() + paren + 4));
}
}  // namespace

void stopProcess(pid_t pid, std::chrono::milliseconds grace) {
    if (pid <= 0) return;
    if (reapedOrGone(pid)) return;
    kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < end) {
        if (reapedOrGone(pid)) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::vector<pid_t> descendantsOf(pid_t parent) {
    std::vector<std::pair<pid_t, pid_t>> table;  // pid, parent
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::atoi(name.c_str());
        if (isRunning(pid)) table.emplace_back(pid, parentOf(pid));
    }
    std::set<pid_t> found;
    std::vector<pid_t> frontier{parent};
    while (!frontier.empty()) {
        const pid_t p = frontier.back();
        frontier.pop_back();
        for (const auto& [pid, ppid] : table) {
            if (ppid == p && found.insert(pid).second) frontier.push_back(pid);
        }
    }
    return {found.begin(), found.end()};
}

void becomeSubreaper() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

int runToCompletion(const SpawnOptions& options, std::string* output,
                    std::chrono::milliseconds limit) {
    SpawnOptions piped = options;
    piped.pipeStdout = true;
    const Child child = spawn(piped);
    if (child.pid <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string text;
    bool open = true;
    while (open && std::chrono::steady_clock::now() < end) {
        pollfd p{child.out, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(child.out, buffer, sizeof buffer);
        if (n <= 0) {
            open = false;
        } else {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(child.out);
    if (output) *output = text;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(10000);
    }
    stopProcess(child.pid, std::chrono::milliseconds(500));
    return -1;
}

LineLog::LineLog(int fd, std::filesystem::path copy)
    : fd_(fd), copy_(std::move(copy)), reader_([this] { readLoop(); }) {}

LineLog::~LineLog() {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    reader_.join();
    close(fd_);
}

void LineLog::readLoop() {
    std::ofstream copy(copy_, std::ios::app);
    std::string pending;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (ended_) return;
        }
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        const auto now = std::chrono::steady_clock::now();
        if (n <= 0) {
            std::lock_guard lock(mutex_);
            if (!pending.empty()) lines_.push_back({now, pending});
            ended_ = true;
            changed_.notify_all();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        copy.write(buffer, n);
        copy.flush();
        std::lock_guard lock(mutex_);
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            lines_.push_back({now, pending.substr(0, nl)});
            pending.erase(0, nl + 1);
        }
        changed_.notify_all();
    }
}

std::size_t LineLog::size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::vector<LineLog::Line> LineLog::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::optional<LineLog::Line> LineLog::waitFor(const std::string& needle, std::size_t from,
                                              std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (std::size_t i = from; i < lines_.size(); ++i) {
            if (lines_[i].text.find(needle) != std::string::npos) return lines_[i];
        }
        from = std::max(from, lines_.size());
        if (ended_) return std::nullopt;
        if (changed_.wait_until(lock, end) == std::cv_status::timeout) {
            for (std::size_t i = from; i < lines_.size(); ++i) {
                if (lines_[i].text.find(needle) != std::string::npos) return lines_[i];
            }
            return std::nullopt;
        }
    }
}

}  // namespace tralune::e2e
