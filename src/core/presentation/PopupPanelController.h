#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/platform/PanelSurface.h"
#include "core/platform/Screens.h"
#include "core/presentation/PopupModel.h"
#include "core/presentation/PopupPlacement.h"
#include "core/runtime/Lifetime.h"

namespace tralune {

// Puts the popup beside the paragraph the user pointed at, keeps it sized to its content and
// fades it in and out. Owns the one popup model and, from the first show on, its panel. The ports
// must outlive it. Main thread only.
class PopupPanelController {
public:
    using Side = PopupPlacement::Side;

    static constexpr Duration kFadeIn = std::chrono::milliseconds(160);
    static constexpr Duration kFadeOut = std::chrono::milliseconds(120);
    static constexpr CubicTiming kFadeInTiming{{0.25, 1.0}, {0.5, 1.0}};

    PopupPanelController(Screens& screens, PanelFactory& panels);
    ~PopupPanelController();
    PopupPanelController(const PopupPanelController&) = delete;
    PopupPanelController& operator=(const PopupPanelController&) = delete;

    PopupModel& model() { return model_; }
    const PopupModel& model() const { return model_; }

    // Places the popup against `paragraph` on the screen under `pointer` and shows it; while it
    // is visible, only moves it. Without any screen nothing is shown.
    void show(const Rect& paragraph, Point pointer);
    // Fades out and, unless shown again meanwhile, orders out and empties the model.
    void hide();

    bool isVisible() const { return isVisible_; }
    Side side() const { return side_; }
    double pinnedEdge() const { return pinnedEdge_; }
    double maxHeight() const { return maxHeight_; }
    const Rect& visibleFrame() const { return visibleFrame_; }
    const Rect& anchor() const { return anchor_; }
    const Rect& paragraph() const { return paragraph_; }
    // The panel's current frame; absent before the first show.
    std::optional<Rect> panelFrame() const;

    std::function<void(bool)> onVisibilityChange = [](bool) {};

private:
    void fit(Size size);
    PanelSurface& panel();

    Screens& screens_;
    PanelFactory& panels_;
    PopupModel model_;
    std::unique_ptr<PanelSurface> panel_;
    Side side_ = Side::below;
    double pinnedEdge_ = 0;
    double maxHeight_ = 600;
    Rect visibleFrame_;
    Rect anchor_;
    Rect paragraph_;
    bool isVisible_ = false;
    // The content reports only changes; a popup placed again takes the last size at once.
    std::optional<Size> reportedSize_;
    // Counts shows and hides, so that only the latest fade-out may order the panel out.
    std::uint64_t transitions_ = 0;
    Lifetime lifetime_;
};

}  // namespace tralune
