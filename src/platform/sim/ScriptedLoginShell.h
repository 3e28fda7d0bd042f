#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/LoginShell.h"

namespace tralune::sim {

// A login shell that answers with scripted output (none: it cannot be started) and records
// the commands it was given.
class ScriptedLoginShell final : public LoginShell {
public:
    explicit ScriptedLoginShell(std::optional<std::string> output = std::nullopt)
        : output_(std::move(output)) {}

    std::optional<std::string> run(const std::string& command) override {
        std::lock_guard lock(mutex_);
        commands_.push_back(command);
        return output_;
    }
    void setOutput(std::optional<std::string> output) {
        std::lock_guard lock(mutex_);
        output_ = std::move(output);
    }
    std::vector<std::string> commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::string> output_;
    std::vector<std::string> commands_;
};

}  // namespace tralune::sim
