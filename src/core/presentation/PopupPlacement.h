#pragma once

#include "core/platform/Geometry.h"

namespace tralune {

// Where the popup goes beside a paragraph: never over it; below when there is enough room there
// (or at least as much as above), else above; its edge facing the anchor pinned 8 points away.
// All in global bottom-left-origin points, so below means smaller y.
struct PopupPlacement {
    enum class Side { below, above };

    static constexpr double kGap = 8;                 // between popup and anchor
    static constexpr double kMargin = 8;              // to the visible frame's edges
    static constexpr double kProvisionalHeight = 96;  // until the content reports its size
    static constexpr double kMinWidth = 320;
    static constexpr double kMaxWidth = 520;
    static constexpr double kPointerSquare = 24;

    Side side = Side::below;
    Rect anchor;     // the paragraph, or a square around the pointer for a very tall one
    Rect paragraph;  // the paragraph clipped to the visible frame
    double maxHeight = 0;
    double pinnedEdge = 0;  // y of the edge facing the anchor
    double width = 0;
    double maxBodyHeight = 0;
    Rect frame;  // the provisional frame

    // Less room than this below sends the popup above, when there is more room there.
    static double sideThreshold(double visibleHeight);

    static PopupPlacement place(const Rect& paragraph, Point pointer, const Rect& visibleFrame);

    // The frame for content of `height`, its edge facing the anchor kept in place.
    Rect frameFor(double x, double width, double height) const;
};

}  // namespace tralune
