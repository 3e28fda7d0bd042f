#include "core/shell/StatusItemController.h"

#include "core/persistence/Preferences.h"
#include "core/session/TraluneController.h"

namespace tralune {

StatusItemController::StatusItemController(TraluneController& controller, Environment environment)
    : controller_(controller),
      preferences_(environment.preferences),
      updater_(environment.updates),
      main_(environment.main),
      pasteboard_(environment.pasteboard),
      terminate_(std::move(environment.terminate)) {
    item_ = environment.statusBar.makeStatusItem(*this);
    updateIcon();
    observeIconState();
}

StatusItemController::~StatusItemController() {
    // The surface may still call back while it goes; it goes first.
    item_.reset();
}

StatusState StatusItemController::state() const {
    StatusState state;
    state.needsPermission = needsPermission_;
    state.isEnabled = preferences_.isEnabled();
    for (const HistoryRecord& record : controller_.recent()) {
        state.recent.push_back({record.source, record.translation});
    }
    state.updaterEnabled = updater_.isEnabled();
    state.pending = updater_.pending();
    state.unseenRelease = updater_.unseenRelease();
    return state;
}

void StatusItemController::updateIcon() {
    item_->setLook(look());
    // The permission and update items of the menu follow the same inputs as the icon.
    item_->menuContentChanged();
}

std::vector<StatusMenuItem> StatusItemController::menuNeedsUpdate() const {
    return statusMenuItems(state());
}

void StatusItemController::observeIconState() {
    // The updater may report from another thread; the redraw always happens on the main queue.
    auto redrawLater = [this, alive = lifetime_.watch()] {
        main_.post([this, alive] {
            if (!alive.expired()) updateIcon();
        });
    };
    enabledChanged_ = preferences_.isEnabled.observe([redrawLater](const bool&) { redrawLater(); });
    updatesChanged_ = updater_.observe(redrawLater);
    recentChanged_ =
        controller_.observeRecent(weakly(lifetime_, [this] { item_->menuContentChanged(); }));
}

void StatusItemController::perform(const StatusMenuItem& item) {
    using Action = StatusMenuItem::Action;
    switch (item.action) {
        case Action::fixPermission:
            fixPermission();
            break;
        case Action::toggleEnabled:
            toggleEnabled();
            break;
        case Action::copyRecent:
            copyRecent(item);
            break;
        case Action::showHistory:
            showHistory();
            break;
        case Action::showSettings:
            showSettings();
            break;
        case Action::checkForUpdates:
            updater_.checkForUpdates();
            break;
        case Action::installUpdate:
            updater_.installAndRelaunch();
            break;
        case Action::showReleaseNotes:
            updater_.showReleaseNotes();
            break;
        case Action::quit:
            terminate_();
            break;
        case Action::none:
            break;
    }
}

void StatusItemController::toggleEnabled() {
    preferences_.isEnabled = !preferences_.isEnabled();
    if (!preferences_.isEnabled()) controller_.dismissPopup("dismissed");
}

void StatusItemController::copyRecent(const StatusMenuItem& item) {
    pasteboard_.clearContents();
    pasteboard_.setString(item.payload);
}

}  // namespace tralune
