#pragma once

#include <memory>
#include <vector>

#include "core/platform/PanelSurface.h"
#include "core/runtime/MainQueue.h"

namespace tralune::sim {

// What a simulated panel did, kept after the panel itself is gone so that tests and scenarios
// can look at it. Fades run on the main queue's time: the opacity moves linearly.
struct SimPanelRecord {
    enum class Kind { popup, outline, regionOverlay };

    Kind kind = Kind::popup;
    PanelConfiguration configuration;
    Rect frame;
    bool lastFrameRedisplayed = false;
    int frameChanges = 0;
    bool visible = false;
    bool key = false;
    int fadeIns = 0;
    int fadeOuts = 0;
    int orderOuts = 0;
    std::optional<CubicTiming> lastTiming;
    Duration lastFadeDuration{0};
    std::optional<OutlineShape> outline;
    int cursorDepth = 0;
    bool released = false;  // its owner let it go

    // The opacity at `now`.
    double alpha(MonoTime now) const;

    // The fade in progress.
    double fadeFrom = 0;
    double fadeTo = 0;
    MonoTime fadeStart{};
    Duration fadeDuration{0};
};

// Makes simulated panels and remembers each one's record, newest last.
class SimPanels final : public PanelFactory {
public:
    explicit SimPanels(MainQueue& main) : main_(main) {}

    std::unique_ptr<PanelSurface> makePopupPanel(PopupModel& model,
                                                 const PanelConfiguration& config) override;
    std::unique_ptr<OutlineSurface> makeOutlinePanel(const PanelConfiguration& config) override;
    std::unique_ptr<RegionOverlaySurface> makeRegionOverlayPanel(
        RegionModel& model, const PanelConfiguration& config) override;

    const std::vector<std::shared_ptr<SimPanelRecord>>& records() const { return records_; }
    // The newest panel of a kind; null when none was made.
    std::shared_ptr<SimPanelRecord> last(SimPanelRecord::Kind kind) const;
    // The popup's model, as the popup panel draws it; null before the panel exists.
    PopupModel* popupModel() const { return popupModel_; }
    // The model of the newest region overlay.
    RegionModel* regionModel() const { return regionModel_; }
    double alpha(const SimPanelRecord& record) const { return record.alpha(main_.now()); }

private:
    std::shared_ptr<SimPanelRecord> record(SimPanelRecord::Kind kind,
                                           const PanelConfiguration& config);

    MainQueue& main_;
    std::vector<std::shared_ptr<SimPanelRecord>> records_;
    PopupModel* popupModel_ = nullptr;
    RegionModel* regionModel_ = nullptr;
};

}  // namespace tralune::sim
