#pragma once

#include <functional>
#include <memory>

#include "core/platform/Accessibility.h"
#include "core/platform/StatusBar.h"
#include "core/runtime/Lifetime.h"
#include "core/runtime/Log.h"
#include "core/runtime/MainQueue.h"
#include "core/session/TraluneController.h"
#include "core/shell/StatusItemController.h"
#include "core/shell/UpdateStatus.h"
#include "core/shell/WindowManager.h"

namespace tralune {

// Creates the long-lived objects, wires their callbacks, decides which window to show at launch
// and keeps the input monitor in step with the accessibility permission for the life of the
// process. Main thread only.
class AppDelegate {
public:
    static constexpr Duration kTrustInterval = std::chrono::seconds(3);
    static constexpr Duration kTrustTolerance = std::chrono::seconds(1);

    // What the shell needs beyond the controller's environment; all must outlive the delegate.
    struct Shell {
        Accessibility& accessibility;  // asked whether this process is trusted
        StatusBar& statusBar;
        // The software updater; none in this build when null.
        UpdateStatus* updates = nullptr;
        // Ends the application ("Quit Tralune").
        std::function<void()> terminate = [] {};
        // The windows; a stand-in that logs the requests when null.
        std::unique_ptr<WindowManager> windows = nullptr;
    };

    // Creates the controller from its environment (the controller's own start-up runs here) and
    // the window manager; nothing is shown before applicationDidFinishLaunching().
    AppDelegate(TraluneController::Environment controllerEnvironment, Shell shell);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The launch sequence; once, when the event loop has started.
    void applicationDidFinishLaunching();
    // The user opened the running application again. Shows the settings window when no window
    // is visible. Always false: the platform does nothing of its own.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // True while the user is busy with Tralune: the popup is visible, a region selection is on
    // screen, or a window is open. For the updater, which waits for a quiet moment.
    bool isBusy() const;
    // The same check as a callback for the updater, holding the delegate weakly (false once it
    // is gone).
    std::function<bool()> busyCheck() const;

    Preferences& preferences() { return preferences_; }
    TraluneController& controller() { return *controller_; }
    WindowManager& windows() { return *windows_; }
    // None before launch.
    StatusItemController* statusItem() { return statusItem_.get(); }
    bool trustTimerRunning() const { return trustTimer_.isActive(); }

private:
    void refreshPermissionState();
    bool monitorRunning();

    MainQueue& main_;
    Pasteboard& pasteboard_;
    Accessibility& accessibility_;
    StatusBar& statusBar_;
    NoUpdates noUpdates_;
    UpdateStatus& updates_;
    std::function<void()> terminate_;
    ScreenRecordingPermission& screenRecording_;
    Logger log_{"app"};

    Preferences& preferences_;
    std::unique_ptr<TraluneController> controller_;
    std::unique_ptr<WindowManager> windows_;
    std::unique_ptr<StatusItemController> statusItem_;
    ScopedTimer trustTimer_;
    Lifetime lifetime_;
};

}  // namespace tralune
