#include "core/capture/RegionSelector.h"

#include <algorithm>

#include "core/presentation/ScreenChoice.h"

namespace tralune {

namespace {
// Global (y upward) to the overlay's local space (origin at the screen's top left, y downward).
Rect toLocal(const Rect& r, const Rect& frame) {
    return Rect(r.minX() - frame.minX(), frame.maxY() - r.maxY(), r.width(), r.height());
}
}  // namespace

RegionSelector::RegionSelector(Screens& screens, ScreenRecordingPermission& permission,
                               PanelFactory& panels)
    : screens_(screens), permission_(permission), panels_(panels) {}

RegionSelector::~RegionSelector() {
    if (panel_) {
        panel_->popCursor();
        panel_->orderOut();
    }
}

Rect RegionSelector::initialSelection(const Rect& frame, const Rect& visible, Point pointer,
                                      std::optional<Rect> fitting) {
    if (fitting) {
        const Rect fitted = toLocal(*fitting, frame).intersection(toLocal(visible, frame));
        if (fitted.width() >= kSmallestFit && fitted.height() >= kSmallestFit) return fitted;
    }
    const double width = frame.width(), height = frame.height();
    const double localX = pointer.x - frame.minX(), localY = frame.maxY() - pointer.y;
    double x = localX - kDefaultSelection.width / 2;
    double y = localY - kDefaultSelection.height / 2;
    // 8 points from the left, right and top edges, 60 from the bottom so the toolbar fits below.
    x = std::min(std::max(x, 8.0), width - kDefaultSelection.width - 8);
    y = std::min(std::max(y, 8.0), height - kDefaultSelection.height - 60);
    return Rect(x, y, kDefaultSelection.width, kDefaultSelection.height);
}

void RegionSelector::begin(Point pointer, std::optional<Rect> fitting) {
    if (panel_) return;
    const auto screen = screenForPointer(screens_, pointer);
    if (!screen) return;
    screen_ = screen;
    const Rect& frame = screen->frame;

    model_.rect = initialSelection(frame, screen->visibleFrame, pointer, fitting);
    model_.bounds = Size{frame.width(), frame.height()};
    model_.state = permission_.isGranted() ? RegionModel::State::selecting()
                                           : RegionModel::State::needsPermission();

    std::shared_ptr<RegionOverlaySurface> panel =
        panels_.makeRegionOverlayPanel(model_, PanelConfiguration::regionOverlay());
    if (!panel) return;
    panel->setFrame(frame, false);
    panel->fadeIn(seconds(0.15), std::nullopt);
    panel->makeKey();
    panel_ = std::move(panel);
    panel_->pushCrosshairCursor();
}

std::optional<Rect> RegionSelector::selectionOnScreen() const {
    if (!screen_) return std::nullopt;
    const Rect& frame = screen_->frame;
    const Rect& r = model_.rect.get();
    return Rect(frame.minX() + r.minX(), frame.maxY() - r.maxY(), r.width(), r.height());
}

void RegionSelector::end() {
    if (!panel_) return;
    auto panel = std::move(panel_);
    panel_.reset();
    panel->popCursor();
    panel->fadeOut(seconds(0.1), [panel] { panel->orderOut(); });
}

}  // namespace tralune
