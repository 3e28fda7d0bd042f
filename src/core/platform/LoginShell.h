#pragma once

#include <optional>
#include <string>

namespace tralune {

// The user's interactive login shell, run once for a command so that the variables their
// startup files set can be read. Blocking: call it off the main thread.
class LoginShell {
public:
    virtual ~LoginShell() = default;
    // What the command wrote to standard output; none when the shell could not be started.
    // An implementation bounds the run (a shell that hangs is ended and yields what it wrote)
    // and leaves no process behind.
    virtual std::optional<std::string> run(const std::string& command) = 0;
};

}  // namespace tralune
