#include "core/presentation/PopupPlacement.h"

#include <algorithm>

namespace tralune {

double PopupPlacement::sideThreshold(double visibleHeight) {
    return std::min(260.0, visibleHeight * 0.5);
}

PopupPlacement PopupPlacement::place(const Rect& paragraph, Point pointer, const Rect& visible) {
    PopupPlacement p;
    const double visibleHeight = visible.height();

    // A paragraph taller than 40% of the screen is a long document: anchor at the pointer.
    p.anchor = paragraph.height() > 0.4 * visibleHeight
                   ? Rect(pointer.x - kPointerSquare / 2, pointer.y - kPointerSquare / 2,
                          kPointerSquare, kPointerSquare)
                   : paragraph;
    const Rect& a = p.anchor;
    p.paragraph = paragraph.intersection(visible);

    const double below = (a.minY() - kGap) - visible.minY() - kMargin;
    const double above = visible.maxY() - a.maxY() - kGap - kMargin;
    const double threshold = sideThreshold(visibleHeight);
    p.side = below < threshold && above > below ? Side::above : Side::below;
    const double room = p.side == Side::above ? above : below;

    p.maxHeight = std::max(std::min(visibleHeight * 0.6, room), 120.0);
    p.pinnedEdge = p.side == Side::above ? a.maxY() + kGap : a.minY() - kGap;
    p.width = std::clamp(a.width(), kMinWidth, kMaxWidth);
    p.maxBodyHeight = std::max(p.maxHeight - 80, 60.0);

    // Left-aligned with the anchor, pulled inside the visible frame; the right margin wins.
    double x = std::max(a.minX(), visible.minX() + kMargin);
    x = std::min(x, visible.maxX() - p.width - kMargin);
    p.frame = p.frameFor(x, p.width, kProvisionalHeight);
    return p;
}

Rect PopupPlacement::frameFor(double x, double width, double height) const {
    return Rect(x, side == Side::above ? pinnedEdge : pinnedEdge - height, width, height);
}

}  // namespace tralune
