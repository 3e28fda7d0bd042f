#include "platform/sim/SimPanels.h"

#include <algorithm>

namespace tralune::sim {

double SimPanelRecord::alpha(MonoTime now) const {
    if (!visible) return 0;
    if (fadeDuration <= Duration::zero() || now >= fadeStart + fadeDuration) return fadeTo;
    const double progress = toSeconds(now - fadeStart) / toSeconds(fadeDuration);
    return fadeFrom + (fadeTo - fadeFrom) * std::clamp(progress, 0.0, 1.0);
}

namespace {

template <class Port>
class SimPanel : public Port {
public:
    SimPanel(MainQueue& main, std::shared_ptr<SimPanelRecord> record)
        : main_(main), record_(std::move(record)) {}
    ~SimPanel() override { record_->released = true; }

    void setFrame(Rect frame, bool redisplay) override {
        record_->frame = frame;
        record_->lastFrameRedisplayed = redisplay;
        ++record_->frameChanges;
    }
    Rect frame() const override { return record_->frame; }
    bool isVisible() const override { return record_->visible; }

    void fadeIn(Duration duration, std::optional<CubicTiming> timing) override {
        if (!record_->visible) {
            record_->visible = true;
            startFade(0, 1, duration);
        } else {
            startFade(record_->alpha(main_.now()), 1, duration);
        }
        ++record_->fadeIns;
        record_->lastTiming = timing;
    }

    void fadeOut(Duration duration, std::function<void()> completion) override {
        startFade(record_->alpha(main_.now()), 0, duration);
        ++record_->fadeOuts;
        record_->lastTiming.reset();
        // Runs when this fade would have ended, whether or not a later fade replaced it.
        main_.postAfter(duration, std::move(completion));
    }

    void orderOut() override {
        record_->visible = false;
        record_->key = false;
        ++record_->orderOuts;
    }
    void makeKey() override {
        if (record_->configuration.canBecomeKey()) record_->key = true;
    }

protected:
    SimPanelRecord& record() { return *record_; }

private:
    void startFade(double from, double to, Duration duration) {
        record_->fadeFrom = from;
        record_->fadeTo = to;
        record_->fadeStart = main_.now();
        record_->fadeDuration = duration;
        record_->lastFadeDuration = duration;
    }

    MainQueue& main_;
    std::shared_ptr<SimPanelRecord> record_;
};

class SimOutlinePanel final : public SimPanel<OutlineSurface> {
public:
    using SimPanel::SimPanel;
    void drawOutline(const OutlineShape& shape) override { record().outline = shape; }
};

class SimRegionOverlayPanel final : public SimPanel<RegionOverlaySurface> {
public:
    using SimPanel::SimPanel;
    void pushCrosshairCursor() override { ++record().cursorDepth; }
    void popCursor() override { --record().cursorDepth; }
};

}  // namespace

std::shared_ptr<SimPanelRecord> SimPanels::record(SimPanelRecord::Kind kind,
                                                  const PanelConfiguration& config) {
    auto record = std::make_shared<SimPanelRecord>();
    record->kind = kind;
    record->configuration = config;
    records_.push_back(record);
    return record;
}

std::unique_ptr<PanelSurface> SimPanels::makePopupPanel(PopupModel& model,
                                                        const PanelConfiguration& config) {
    popupModel_ = &model;
    return std::make_unique<SimPanel<PanelSurface>>(main_,
                                                    record(SimPanelRecord::Kind::popup, config));
}

std::unique_ptr<OutlineSurface> SimPanels::makeOutlinePanel(const PanelConfiguration& config) {
    return std::make_unique<SimOutlinePanel>(main_, record(SimPanelRecord::Kind::outline, config));
}

std::unique_ptr<RegionOverlaySurface> SimPanels::makeRegionOverlayPanel(
    RegionModel& model, const PanelConfiguration& config) {
    regionModel_ = &model;
    return std::make_unique<SimRegionOverlayPanel>(
        main_, record(SimPanelRecord::Kind::regionOverlay, config));
}

std::shared_ptr<SimPanelRecord> SimPanels::last(SimPanelRecord::Kind kind) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if ((*it)->kind == kind) return *it;
    }
    return nullptr;
}

}  // namespace tralune::sim
