#include "core/presentation/PopupPanelController.h"

#include <cmath>

#include "core/presentation/ScreenChoice.h"

namespace tralune {

PopupPanelController::PopupPanelController(Screens& screens, PanelFactory& panels)
    : screens_(screens), panels_(panels) {
    model_.onSizeChange = weakly(lifetime_, [this](Size size) {
        reportedSize_ = size;
        fit(size);
    });
}

PopupPanelController::~PopupPanelController() {
    if (panel_) panel_->orderOut();
}

PanelSurface& PopupPanelController::panel() {
    if (!panel_) panel_ = panels_.makePopupPanel(model_, PanelConfiguration::popup());
    return *panel_;
}

std::optional<Rect> PopupPanelController::panelFrame() const {
    if (!panel_) return std::nullopt;
    return panel_->frame();
}

void PopupPanelController::show(const Rect& paragraph, Point pointer) {
    const auto screen = screenForPointer(screens_, pointer);
    if (!screen) return;
    visibleFrame_ = screen->visibleFrame;
    const auto placement = PopupPlacement::place(paragraph, pointer, visibleFrame_);
    anchor_ = placement.anchor;
    paragraph_ = placement.paragraph;
    side_ = placement.side;
    maxHeight_ = placement.maxHeight;
    pinnedEdge_ = placement.pinnedEdge;
    model_.width = placement.width;
    model_.maxBodyHeight = placement.maxBodyHeight;
    panel().setFrame(placement.frame, false);
    ++transitions_;
    if (!isVisible_) {
        isVisible_ = true;
        onVisibilityChange(true);
        panel().fadeIn(kFadeIn, kFadeInTiming);
    }
    if (reportedSize_) fit(Size{placement.width, reportedSize_->height});
}

void PopupPanelController::hide() {
    if (!isVisible_) return;
    isVisible_ = false;
    onVisibilityChange(false);
    const auto transition = ++transitions_;
    panel().fadeOut(kFadeOut, weakly(lifetime_, [this, transition] {
                        if (isVisible_ || transition != transitions_) return;
                        panel_->orderOut();
                        model_.reset();
                    }));
}

void PopupPanelController::fit(Size size) {
    if (!isVisible_ || !(size.height > 0) || !panel_) return;
    const double height = std::min(maxHeight_, std::ceil(size.height));
    const Rect current = panel_->frame();
    if (std::abs(current.height() - height) <= 0.5 && std::abs(current.width() - size.width) <= 0.5)
        return;
    const Rect frame(current.minX(), side_ == Side::above ? pinnedEdge_ : pinnedEdge_ - height,
                     std::ceil(size.width), height);
    panel_->setFrame(frame, true);
}

}  // namespace tralune
