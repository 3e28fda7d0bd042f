#include "core/presentation/HighlightOverlay.h"

namespace tralune {

OutlineShape HighlightOverlay::shapeFor(const Rect& frame) {
    OutlineShape shape;
    shape.layerFrame = Rect(0, 0, frame.width(), frame.height());
    shape.path = shape.layerFrame.insetBy(1, 1);
    return shape;
}

void HighlightOverlay::show(const Rect& rect) {
    const Rect frame = rect.insetBy(-kGrowth, -kGrowth);
    rect_ = rect;
    ++transitions_;
    if (!panel_) panel_ = panels_.makeOutlinePanel(PanelConfiguration::outline());
    panel_->setFrame(frame, true);
    panel_->drawOutline(shapeFor(frame));
    panel_->fadeIn(kFade, std::nullopt);
}

void HighlightOverlay::hide() {
    rect_.reset();
    if (!panel_ || !panel_->isVisible()) return;
    const auto transition = ++transitions_;
    auto alive = lifetime_.watch();
    panel_->fadeOut(kFade, [this, alive, panel = panel_, transition] {
        if (!alive.expired() && (rect_ || transition != transitions_)) return;
        panel->orderOut();
    });
}

}  // namespace tralune
