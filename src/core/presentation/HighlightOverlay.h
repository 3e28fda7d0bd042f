#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/platform/PanelSurface.h"
#include "core/runtime/Lifetime.h"

namespace tralune {

// The outline drawn around the paragraph while the shortcut is held. Its panel ignores the
// mouse and is made on first use. The factory must outlive it. Main thread only.
class HighlightOverlay {
public:
    static constexpr double kGrowth = 4;  // the outline sits this far outside the paragraph
    static constexpr Duration kFade = std::chrono::milliseconds(120);

    explicit HighlightOverlay(PanelFactory& panels) : panels_(panels) {}
    HighlightOverlay(const HighlightOverlay&) = delete;
    HighlightOverlay& operator=(const HighlightOverlay&) = delete;

    // Outlines `rect` (global); while shown, moves and reshapes the outline at once.
    void show(const Rect& rect);
    // Fades the outline out and orders it out, unless it is shown again meanwhile.
    void hide();

    // The rectangle last outlined; absent while hidden.
    const std::optional<Rect>& rect() const { return rect_; }
    OutlineSurface* panel() const { return panel_.get(); }

    // The shape drawn in a panel of `frame`.
    static OutlineShape shapeFor(const Rect& frame);

private:
    PanelFactory& panels_;
    // Shared with fade-out completions, which order the panel out even after the overlay is gone.
    std::shared_ptr<OutlineSurface> panel_;
    std::optional<Rect> rect_;
    std::uint64_t transitions_ = 0;
    Lifetime lifetime_;
};

}  // namespace tralune
