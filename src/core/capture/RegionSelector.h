#pragma once

#include <memory>
#include <optional>

#include "core/capture/RegionModel.h"
#include "core/platform/PanelSurface.h"
#include "core/platform/ScreenRecordingPermission.h"
#include "core/platform/Screens.h"

namespace tralune {

// Shows the region overlay over the screen under the pointer and converts its selection back to
// global coordinates. The ports must outlive it. Main thread only.
class RegionSelector {
public:
    static constexpr Size kDefaultSelection{360, 160};
    // A rectangle to fit smaller than this either way gives the default selection instead.
    static constexpr double kSmallestFit = 40;

    RegionSelector(Screens& screens, ScreenRecordingPermission& permission, PanelFactory& panels);
    ~RegionSelector();
    RegionSelector(const RegionSelector&) = delete;
    RegionSelector& operator=(const RegionSelector&) = delete;

    RegionModel& model() { return model_; }
    const RegionModel& model() const { return model_; }

    // Shows the overlay on the screen holding `pointer` (global), its selection fitted to
    // `fitting` (global) when that is big enough. Does nothing while an overlay is shown or when
    // there is no screen.
    void begin(Point pointer, std::optional<Rect> fitting);
    // The selection in global coordinates; absent before the first overlay.
    std::optional<Rect> selectionOnScreen() const;
    // Fades the overlay out and orders it out; nothing when none is shown.
    void end();

    // Present exactly while the overlay is shown.
    RegionOverlaySurface* panel() const { return panel_.get(); }
    bool isShowing() const { return panel_ != nullptr; }
    // The screen of the last overlay.
    const std::optional<Screen>& screen() const { return screen_; }

    // The first selection for an overlay on a screen with frame `frame` and visible frame
    // `visible`, all global except the result.
    static Rect initialSelection(const Rect& frame, const Rect& visible, Point pointer,
                                 std::optional<Rect> fitting);

private:
    Screens& screens_;
    ScreenRecordingPermission& permission_;
    PanelFactory& panels_;
    RegionModel model_;
    // Shared with a fade-out completion, which orders the panel out after the overlay let go.
    std::shared_ptr<RegionOverlaySurface> panel_;
    std::optional<Screen> screen_;
};

}  // namespace tralune
