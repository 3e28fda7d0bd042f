// Screenshot sessions, the region selector's actions, and the pointer tracking around an open
// popup.
#include "core/runtime/Texts.h"
#include "core/session/SystemPrompt.h"
#include "core/session/TraluneController.h"

namespace tralune {

// ---- The screenshot gesture

void TraluneController::screenshotRequested(Point at) {
    if (!preferences_.isEnabled.get() || regionOnScreen()) return;
    if (screenRecording_.isGranted()) {
        capture(at, Purpose::screenshot);
        return;
    }
    dismissPopup("dismissed");
    requestScreenRecording();
}

bool TraluneController::insideOwnWindow(Point point) const {
    if (popup_->isVisible()) {
        if (auto frame = popup_->panelFrame(); frame && frame->contains(point)) return true;
    }
    const auto screens = screens_.screens();
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
    const ProcessID self = runningApplications_.currentProcessID();
    for (const auto& window : windowList_.onScreenWindows()) {
        if (!window.ownerPID || *window.ownerPID != self || !window.bounds) continue;
        if (flipY(*window.bounds, primaryHeight).contains(point)) return true;
    }
    return false;
}

void TraluneController::beginRegion(Point point, std::optional<Rect> fitting) {
    ++regionIdentity_;
    region_->begin(point, fitting);
    updateClaimedKeys();
}

// ---- Region actions

void TraluneController::confirmRegion() {
    if (!regionOnScreen()) return;
    auto& state = region_->model().state;
    const auto kind = state.get().kind();
    if (kind != RegionModel::State::Kind::selecting && kind != RegionModel::State::Kind::failed)
        return;
    const auto area = region_->selectionOnScreen();
    const auto& screen = region_->screen();
    if (!area || !screen) return;

    state = RegionModel::State::capturing();
    log_.debug("region confirmed: " + rectText(*area));
    const std::uint64_t identity = regionIdentity_;
    screenCapture_.capture(
        *area, *screen, *captureQueue_, main_,
        weakly(lifetime_, [this, identity, anchor = *area](ScreenCapture::Result result) {
            // Applied only to the selection that asked for it, while it still waits for it: a
            // selection cancelled meanwhile sends nothing anywhere.
            auto& state = region_->model().state;
            if (!regionOnScreen() || identity != regionIdentity_ ||
                state.get().kind() != RegionModel::State::Kind::capturing) {
                return;
            }
            if (auto* output = std::get_if<ScreenCapture::Output>(&result)) {
                region_->end();
                updateClaimedKeys();
                presentImage(*output, anchor);
                return;
            }
            const auto& error = std::get<ScreenCaptureError>(result);
            switch (error.kind()) {
                case ScreenCaptureError::Kind::permissionDenied:
                    state = RegionModel::State::needsPermission();
                    pollScreenRecordingPermission();
                    break;
                case ScreenCaptureError::Kind::needsRelaunch:
                    state = RegionModel::State::needsRelaunch();
                    break;
                case ScreenCaptureError::Kind::failed:
                    state = RegionModel::State::failed(error.message());
                    break;
            }
        }));
}

void TraluneController::cancelRegion() {
    permissionPoll_.cancel();
    if (regionOnScreen()) region_->end();
    updateClaimedKeys();
}

void TraluneController::pollScreenRecordingPermission() {
    permissionPoll_ =
        main_.repeating(kPermissionPoll, Duration{0}, weakly(lifetime_, [this] {
                            auto& state = region_->model().state;
                            if (!regionOnScreen() ||
                                state.get().kind() != RegionModel::State::Kind::needsPermission) {
                                permissionPoll_.cancel();
                                return;
                            }
                            if (screenRecording_.isGranted())
                                state = RegionModel::State::selecting();
                        }));
}

// ---- Image sessions

void TraluneController::presentImage(const ScreenCapture::Output& output, const Rect& anchor) {
    Session session;
    session.id = ++nextSessionId_;
    session.source = Session::Image{output.jpeg, output.thumbnail};
    session_ = std::move(session);

    auto& model = prepareModel();
    model.isImage = true;
    popup_->show(anchor, Point{anchor.midX(), anchor.midY()});

    const auto targets = model.targets.get();
    if (targets.empty()) {
        model.phase = PopupModel::Phase::notice(
            localized("No target language yet. Add one in Settings › Languages."));
        return;
    }
    // No source language is known before the model has read the image.
    translate(targets.front(), false);
}

// ---- Holding

void TraluneController::holdMoved(Point to) {
    if (!holding_ || regionOnScreen()) return;
    if (const auto& outlined = highlight_->rect(); outlined && outlined->contains(to)) return;
    if (popup_->isVisible()) {
        if (auto frame = popup_->panelFrame(); frame && frame->contains(to)) return;
    }
    moveWork_ = main_.postAfter(kHoldRecapture, weakly(lifetime_, [this] {
                                    if (holding_) capture(mouseLocation(), Purpose::hold);
                                }));
}

void TraluneController::holdEnded() {
    holding_ = false;
    moveWork_.cancel();
    highlight_->hide();
}

// ---- The pointer leaving a text popup

Rect TraluneController::keepZone() const {
    Rect zone = popup_->anchor().unite(popup_->paragraph());
    if (auto frame = popup_->panelFrame()) zone = frame->unite(zone);
    return zone.insetBy(-kKeepZoneMargin, -kKeepZoneMargin);
}

void TraluneController::pointerMoved(Point to) {
    if (!popup_->isVisible() || holding_ || regionOnScreen()) return;
    if (popup_->model().isImage.get()) return;
    if (keepZone().contains(to)) {
        leaveWork_.cancel();
        return;
    }
    if (leaveWork_.isActive()) return;  // the first exit starts the countdown
    leaveWork_ = main_.postAfter(kLeaveDelay, weakly(lifetime_, [this] { pointerLeft(); }));
}

void TraluneController::pointerLeft() {
    leaveWork_ = ScopedTimer();
    if (holding_) return;
    if (!keepZone().contains(mouseLocation())) dismissPopup("pointer left");
}

bool TraluneController::systemPromptShowing() const {
    return tralune::systemPromptShowing(windowList_, runningApplications_);
}

}  // namespace tralune
