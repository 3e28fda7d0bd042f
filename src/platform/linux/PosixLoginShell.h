#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/platform/LoginShell.h"

namespace tralune::linux_desktop {

// Runs `$SHELL -i -l -c COMMAND` (else the user's shell from the password database, else
// /bin/sh) with standard input and error on the null device.
//
// The shell runs in a process group of its own. Reading ends when the shell has exited and its
// output is drained, or at the time limit; then the whole group is killed and the shell is
// reaped. So a startup file that never returns, an interactive shell that ignores SIGTERM, or
// a background job that keeps the output pipe open cannot hold the caller past the limit, and
// no process is left behind. The group is signalled before the shell is reaped, while its id
// cannot have been reused.
class PosixLoginShell final : public LoginShell {
public:
    using Lookup = std::function<std::optional<std::string>(const char* name)>;
    static constexpr std::chrono::milliseconds kTimeLimit{5000};

    explicit PosixLoginShell(Lookup environment = {}, std::chrono::milliseconds limit = kTimeLimit);

    std::optional<std::string> run(const std::string& command) override;

    // The shell that run() starts.
    std::string shellPath() const;

private:
    Lookup environment_;
    std::chrono::milliseconds limit_;
};

}  // namespace tralune::linux_desktop
