#pragma once

#include "core/platform/LoginItems.h"

namespace tralune::sim {

// A login-item service that remembers its state; a test can make every change fail.
class MemoryLoginItems final : public LoginItemService {
public:
    bool isEnabled() const override { return enabled_; }
    std::optional<std::string> registerMainApp() override { return change(true); }
    std::optional<std::string> unregisterMainApp() override { return change(false); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    // While set, changes fail with this description and leave the state alone.
    void setFailure(std::optional<std::string> description) { failure_ = std::move(description); }
    int changeCount() const { return changes_; }

private:
    std::optional<std::string> change(bool enabled) {
        ++changes_;
        if (failure_) return failure_;
        enabled_ = enabled;
        return std::nullopt;
    }
    bool enabled_ = false;
    std::optional<std::string> failure_;
    int changes_ = 0;
};

}  // namespace tralune::sim
