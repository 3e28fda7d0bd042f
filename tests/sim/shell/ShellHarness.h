// The application delegate over the session controller's simulated desktop, with a status bar,
// windows and an updater that record what they were asked for.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../session/ControllerHarness.h"
#include "core/shell/AppDelegate.h"
#include "core/shell/UpdateStatus.h"
#include "core/shell/WindowManager.h"
#include "platform/sim/SimStatusBar.h"

namespace tralune::testing {

// Records the requests as "onboarding", "settings", "settings:2", "menu".
class RecordingWindows final : public WindowManager {
public:
    explicit RecordingWindows(std::vector<std::string>& requests, const bool& open)
        : requests_(requests), open_(open) {}
    void show(Kind kind) override { requests_.emplace_back(name(kind)); }
    void showSettings(std::optional<SettingsTab> tab) override {
        requests_.push_back(tab ? "settings:" + std::to_string(static_cast<int>(*tab))
                                : "settings");
    }
    void installMainMenu() override { requests_.emplace_back("menu"); }
    bool hasOpenWindow() const override { return open_; }

private:
    std::vector<std::string>& requests_;
    const bool& open_;
};

// An updater whose state the test sets; counts the actions.
class FakeUpdates final : public UpdateStatus {
public:
    bool isEnabled() const override { return enabled; }
    std::optional<PendingUpdate> pending() const override { return pendingUpdate; }
    std::optional<std::string> unseenRelease() const override { return unseen; }
    Connection observe(std::function<void()> observer) override {
        return changed.connect(std::move(observer));
    }
    void checkForUpdates() override { ++checks; }
    void installAndRelaunch() override { ++installs; }
    void showReleaseNotes() override { ++releaseNotes; }

    bool enabled = true;
    std::optional<PendingUpdate> pendingUpdate;
    std::optional<std::string> unseen;
    Signal<> changed;
    int checks = 0;
    int installs = 0;
    int releaseNotes = 0;
};

class ShellHarness : public ControllerHarness {
protected:
    AppDelegate& launch() {
        app = std::make_unique<AppDelegate>(
            environment(), AppDelegate::Shell{
                               .accessibility = desktop.accessibility(),
                               .statusBar = bar,
                               .updates = &updates,
                               .terminate = [this] { ++quits; },
                               .windows = std::make_unique<RecordingWindows>(requests, windowOpen),
                           });
        app->applicationDidFinishLaunching();
        main.runUntilIdle();
        return *app;
    }

    bool monitorRunning() {
        const auto& taps = app->controller().monitor().taps();
        return !taps.empty() &&
               std::all_of(taps.begin(), taps.end(), [](auto& t) { return t->isEnabled(); });
    }
    void holdOn(Point at) {
        input.setPointer(at);
        app->controller().holdStarted(at);
        main.runUntilIdle();
    }
    void setTrusted(bool trusted) { desktop.accessibility().setTrusted(trusted); }
    // One trust timer period with its tolerance.
    void nextRefresh() { main.advance(AppDelegate::kTrustInterval + AppDelegate::kTrustTolerance); }
    const MenuBarLook& icon() const { return bar.looks().back(); }

    sim::SimStatusBar bar;
    FakeUpdates updates;
    std::vector<std::string> requests;
    bool windowOpen = false;
    int quits = 0;
    std::unique_ptr<AppDelegate> app;
};

}  // namespace tralune::testing
