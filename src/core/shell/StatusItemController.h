#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/platform/Pasteboard.h"
#include "core/platform/StatusBar.h"
#include "core/runtime/Lifetime.h"
#include "core/runtime/MainQueue.h"
#include "core/runtime/Signal.h"
#include "core/shell/StatusMenu.h"
#include "core/shell/UpdateStatus.h"

namespace tralune {

class Preferences;
class TraluneController;

// The status item: an icon whose look tells active, paused, missing permission or an update, and
// a menu rebuilt from the current state each time it opens. The surface draws; every decision is
// here. Main thread only.
class StatusItemController final : public StatusItemOwner {
public:
    struct Environment {
        MainQueue& main;
        Preferences& preferences;
        Pasteboard& pasteboard;  // where a recent translation is copied to
        StatusBar& statusBar;
        UpdateStatus& updates;
        // Ends the application ("Quit Tralune").
        std::function<void()> terminate = [] {};
    };

    // Everything in `environment` and the controller must outlive the status item.
    StatusItemController(TraluneController& controller, Environment environment);
    ~StatusItemController() override;
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    std::function<void()> showHistory = [] {};
    std::function<void()> showSettings = [] {};
    std::function<void()> fixPermission = [] {};

    // True while the accessibility permission is missing; the application delegate sets it and
    // then asks for updateIcon().
    bool needsPermission() const { return needsPermission_; }
    void setNeedsPermission(bool needs) { needsPermission_ = needs; }

    // Redraws the icon and its tooltip from the current state.
    void updateIcon();
    // The menu as it should open now.
    std::vector<StatusMenuItem> menuNeedsUpdate() const override;
    // Runs the action of a chosen menu item.
    void perform(const StatusMenuItem& item) override;

    StatusState state() const;
    MenuBarLook look() const { return menuBarLook(state()); }
    StatusItemSurface& item() { return *item_; }

private:
    void observeIconState();
    void toggleEnabled();
    void copyRecent(const StatusMenuItem& item);

    TraluneController& controller_;
    Preferences& preferences_;
    UpdateStatus& updater_;
    MainQueue& main_;
    Pasteboard& pasteboard_;
    std::function<void()> terminate_;
    bool needsPermission_ = false;
    std::unique_ptr<StatusItemSurface> item_;
    ScopedConnection enabledChanged_;
    ScopedConnection updatesChanged_;
    ScopedConnection recentChanged_;
    Lifetime lifetime_;
};

}  // namespace tralune
