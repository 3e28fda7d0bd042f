#include "platform/linux/PosixLoginShell.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/runtime/Log.h"

namespace tralune::linux_desktop {

namespace {

using Clock = std::chrono::steady_clock;

const Logger& log() {
    static const Logger logger("keys");
    return logger;
}

// Startup files may print a lot; keep the newest part, where the marker and values are.
constexpr std::size_t kKeptOutput = 1 << 20;

void keepTail(std::string& output) {
    if (output.size() <= 2 * kKeptOutput) return;
    std::size_t cut = output.size() - kKeptOutput;
    // Never cut inside a UTF-8 sequence.
    while (cut < output.size() && (static_cast<unsigned char>(output[cut]) & 0xC0) == 0x80) ++cut;
    output.erase(0, cut);
}

bool hasExited(pid_t pid) {
    siginfo_t info{};
    // WNOWAIT leaves the shell a zombie, so its process group id stays reserved until reaped.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Appends what can be read now; false at end of file or error.
bool readAvailable(int fd, std::string& output) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
            keepTail(output);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

struct Spawned {
    pid_t pid = -1;
    int out = -1;
};

Spawned spawnShell(const std::string& shell, const std::string& command) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> args{shell, "-i", "-l", "-c", command};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int status =
        posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[1]);
    if (status != 0) {
        close(fds[0]);
        log().error("Could not start the login shell " + shell + ": " + std::to_string(status));
        return {};
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return {pid, fds[0]};
}

}  // namespace

PosixLoginShell::PosixLoginShell(Lookup environment, std::chrono::milliseconds limit)
    : environment_(std::move(environment)), limit_(limit) {
    if (!environment_) {
        environment_ = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (!value) return std::nullopt;
            return std::string(value);
        };
    }
}

std::string PosixLoginShell::shellPath() const {
    if (auto shell = environment_("SHELL"); shell && !shell->empty()) return *shell;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_shell && *found->pw_shell) {
        return found->pw_shell;
    }
    return "/bin/sh";
}

std::optional<std::string> PosixLoginShell::run(const std::string& command) {
    const std::string shell = shellPath();
    const auto deadline = Clock::now() + limit_;
    Spawned child = spawnShell(shell, command);
    if (child.pid <= 0) return std::nullopt;

    std::string output;
    bool open = true;
    bool exited = false;
    while (open && !exited) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            log().error("The login shell did not finish in time; ending it");
            break;
        }
        // Short slices: the shell's exit is noticed even while a background job holds the pipe.
        pollfd p{child.out, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 25)));
        if (ready > 0) open = readAvailable(child.out, output);
        exited = hasExited(child.pid);
    }
    // Whatever the shell printed before exiting is in the pipe already.
    if (open && exited) readAvailable(child.out, output);

    kill(-child.pid, SIGKILL);
    close(child.out);
    while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return output;
}

}  // namespace tralune::linux_desktop
