#include "ui/presentation/QtPanels.h"

#include <QGuiApplication>

#include "ui/presentation/MaterialContainer.h"
#include "ui/presentation/OutlineView.h"
#include "ui/presentation/PopupView.h"
#include "ui/region/RegionOverlayView.h"

namespace tralune::ui {

PopupPanel::PopupPanel(PopupModel& model, const PanelConfiguration& config)
    : FloatingPanelSurface(config), view_(new PopupView(model)) {
    panel()->setObjectName("popupPanel");
    panel()->setContent(materialContainer(kCornerRadius, view_));
}

OutlinePanel::OutlinePanel(const PanelConfiguration& config)
    : FloatingPanelSurface(config), view_(new OutlineView) {
    panel()->setObjectName("outlinePanel");
    panel()->setContent(view_);
}

void OutlinePanel::drawOutline(const OutlineShape& shape) {
    view_->setShape(shape);
}

RegionOverlayPanel::RegionOverlayPanel(RegionModel& model, const PanelConfiguration& config)
    : FloatingPanelSurface(config), view_(new RegionOverlayView(model)) {
    panel()->setObjectName("regionOverlayPanel");
    panel()->setContent(view_);
}

RegionOverlayPanel::~RegionOverlayPanel() {
    while (cursorDepth_ > 0) popCursor();
}

void RegionOverlayPanel::pushCrosshairCursor() {
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    ++cursorDepth_;
}

void RegionOverlayPanel::popCursor() {
    if (cursorDepth_ == 0) return;
    QGuiApplication::restoreOverrideCursor();
    --cursorDepth_;
}

std::unique_ptr<PanelSurface> QtPanels::makePopupPanel(PopupModel& model,
                                                       const PanelConfiguration& config) {
    return std::make_unique<PopupPanel>(model, config);
}

std::unique_ptr<OutlineSurface> QtPanels::makeOutlinePanel(const PanelConfiguration& config) {
    return std::make_unique<OutlinePanel>(config);
}

std::unique_ptr<RegionOverlaySurface> QtPanels::makeRegionOverlayPanel(
    RegionModel& model, const PanelConfiguration& config) {
    return std::make_unique<RegionOverlayPanel>(model, config);
}

}  // namespace tralune::ui
