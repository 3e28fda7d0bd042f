#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/runtime/Signal.h"
#include "core/shell/StatusMenu.h"

namespace tralune {

// What the status item needs of the software updater: its state, read when the icon or the menu
// is drawn, the changes of that state, and the actions its menu offers.
class UpdateStatus {
public:
    virtual ~UpdateStatus() = default;

    virtual bool isEnabled() const = 0;
    virtual std::optional<PendingUpdate> pending() const = 0;
    // The version of a release installed but not yet looked at.
    virtual std::optional<std::string> unseenRelease() const = 0;
    // Told when any of the three above changes; may be told on any thread.
    [[nodiscard]] virtual Connection observe(std::function<void()> observer) = 0;

    // A check the user asked for (the application comes to the front for its answer).
    virtual void checkForUpdates() = 0;
    virtual void installAndRelaunch() = 0;
    virtual void showReleaseNotes() = 0;
};

// No updater in this build: nothing pending, nothing to check.
class NoUpdates final : public UpdateStatus {
public:
    bool isEnabled() const override { return false; }
    std::optional<PendingUpdate> pending() const override { return std::nullopt; }
    std::optional<std::string> unseenRelease() const override { return std::nullopt; }
    Connection observe(std::function<void()> observer) override {
        return changed_.connect(std::move(observer));
    }
    void checkForUpdates() override {}
    void installAndRelaunch() override {}
    void showReleaseNotes() override {}

private:
    Signal<> changed_;
};

}  // namespace tralune
