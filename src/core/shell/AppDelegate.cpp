#include "core/shell/AppDelegate.h"

#include <algorithm>

namespace tralune {

AppDelegate::AppDelegate(TraluneController::Environment controllerEnvironment, Shell shell)
    : main_(controllerEnvironment.main),
      pasteboard_(controllerEnvironment.pasteboard),
      accessibility_(shell.accessibility),
      statusBar_(shell.statusBar),
      updates_(shell.updates ? *shell.updates : noUpdates_),
      terminate_(std::move(shell.terminate)),
      screenRecording_(controllerEnvironment.screenRecording),
      preferences_(controllerEnvironment.preferences),
      controller_(std::make_unique<TraluneController>(std::move(controllerEnvironment))),
      windows_(shell.windows ? std::move(shell.windows)
                             : std::make_unique<LoggingWindowManager>()) {}

AppDelegate::~AppDelegate() {
    trustTimer_.cancel();
    // The status item reads the controller; it goes first.
    statusItem_.reset();
    windows_->setController(nullptr);
    controller_->monitor().stop();
}

void AppDelegate::applicationDidFinishLaunching() {
    using Kind = WindowManager::Kind;
    windows_->setController(controller_.get());

    controller_->openSettings =
        weakly(lifetime_, [this] { windows_->showSettings(SettingsTab::service); });
    controller_->requestScreenRecording =
        weakly(lifetime_, [this] { windows_->show(Kind::screenRecording); });

    statusItem_ =
        std::make_unique<StatusItemController>(*controller_, StatusItemController::Environment{
                                                                 .main = main_,
                                                                 .preferences = preferences_,
                                                                 .pasteboard = pasteboard_,
                                                                 .statusBar = statusBar_,
                                                                 .updates = updates_,
                                                                 .terminate = terminate_,
                                                             });
    statusItem_->showHistory = weakly(lifetime_, [this] { windows_->show(Kind::history); });
    statusItem_->showSettings = weakly(lifetime_, [this] { windows_->showSettings(std::nullopt); });
    statusItem_->fixPermission =
        weakly(lifetime_, [this] { windows_->showSettings(SettingsTab::general); });

    windows_->installMainMenu();

    // The updater's busy check is busyCheck(); the updater takes it when it exists.

    if (preferences_.hasCompletedOnboarding()) {
        if (accessibility_.isTrusted()) controller_->monitor().start();
        if (preferences_.screenRecordingSetupPending() && screenRecording_.isGranted()) {
            windows_->show(Kind::screenRecording);
        }
    } else {
        windows_->show(Kind::onboarding);
    }

    refreshPermissionState();

    trustTimer_ = main_.repeating(kTrustInterval, kTrustTolerance,
                                  weakly(lifetime_, [this] { refreshPermissionState(); }));
    log_.info("launched");
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    if (!hasVisibleWindows) windows_->show(WindowManager::Kind::settings);
    return false;
}

bool AppDelegate::isBusy() const {
    return controller_->popup().isVisible() || controller_->region().isShowing() ||
           windows_->hasOpenWindow();
}

std::function<bool()> AppDelegate::busyCheck() const {
    return [this, alive = lifetime_.watch()] { return !alive.expired() && isBusy(); };
}

bool AppDelegate::monitorRunning() {
    const auto& taps = controller_->monitor().taps();
    return !taps.empty() &&
           std::all_of(taps.begin(), taps.end(), [](const auto& tap) { return tap->isEnabled(); });
}

void AppDelegate::refreshPermissionState() {
    const bool trusted = accessibility_.isTrusted();
    const bool running = monitorRunning();
    if (trusted && !running) {
        controller_->monitor().start();
    } else if (!trusted && running) {
        log_.info("accessibility permission lost; stopping the input monitor");
        controller_->monitor().stop();
        controller_->dismissPopup("dismissed");
    }
    if (statusItem_ && statusItem_->needsPermission() != !trusted) {
        statusItem_->setNeedsPermission(!trusted);
        statusItem_->updateIcon();
    }
}

}  // namespace tralune
