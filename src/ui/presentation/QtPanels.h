#pragma once

#include "core/platform/PanelSurface.h"
#include "ui/presentation/FloatingPanel.h"

namespace tralune::ui {

class OutlineView;
class PopupView;
class RegionOverlayView;

// The popup's panel: the popup view on a rounded material card.
class PopupPanel final : public FloatingPanelSurface<PanelSurface> {
public:
    static constexpr double kCornerRadius = 12;
    PopupPanel(PopupModel& model, const PanelConfiguration& config);
    PopupView* view() const { return view_; }

private:
    PopupView* view_;
};

// The paragraph outline's click-through panel.
class OutlinePanel final : public FloatingPanelSurface<OutlineSurface> {
public:
    explicit OutlinePanel(const PanelConfiguration& config);
    void drawOutline(const OutlineShape& shape) override;
    OutlineView* view() const { return view_; }

private:
    OutlineView* view_;
};

// The region overlay's panel over a whole screen, with the crosshair while it is pushed.
class RegionOverlayPanel final : public FloatingPanelSurface<RegionOverlaySurface> {
public:
    RegionOverlayPanel(RegionModel& model, const PanelConfiguration& config);
    ~RegionOverlayPanel() override;
    void pushCrosshairCursor() override;
    void popCursor() override;
    RegionOverlayView* view() const { return view_; }
    int cursorDepth() const { return cursorDepth_; }

private:
    RegionOverlayView* view_;
    int cursorDepth_ = 0;
};

// Makes the Qt panels; views are built with their panel, on first use.
class QtPanels final : public PanelFactory {
public:
    std::unique_ptr<PanelSurface> makePopupPanel(PopupModel& model,
                                                 const PanelConfiguration& config) override;
    std::unique_ptr<OutlineSurface> makeOutlinePanel(const PanelConfiguration& config) override;
    std::unique_ptr<RegionOverlaySurface> makeRegionOverlayPanel(
        RegionModel& model, const PanelConfiguration& config) override;
};

}  // namespace tralune::ui
