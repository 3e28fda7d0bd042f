#include "core/capture/RegionGestures.h"

#include <algorithm>
#include <cmath>

namespace tralune {

void RegionOverlayGestures::drawChanged(Point start, Point location) {
    const double dx = std::abs(location.x - start.x);
    const double dy = std::abs(location.y - start.y);
    if (dx <= kClickSlop && dy <= kClickSlop) return;
    drawing_ = true;
    // Not clipped to the overlay: the capture takes what is on screen.
    model_.rect = Rect(std::min(location.x, start.x), std::min(location.y, start.y),
                       std::max(kMinimum.width, dx), std::max(kMinimum.height, dy));
}

void RegionOverlayGestures::drawEnded() {
    const bool drew = drawing_;
    drawing_ = false;
    if (!drew) model_.onCancel();
}

void RegionOverlayGestures::moveChanged(Size translation) {
    if (!gestureStart_) gestureStart_ = model_.rect.get();
    const Size bounds = model_.bounds.get();
    const Rect& start = *gestureStart_;
    const double width = start.width(), height = start.height();
    const double x =
        std::min(std::max(start.minX() + translation.width, 0.0), bounds.width - width);
    const double y =
        std::min(std::max(start.minY() + translation.height, 0.0), bounds.height - height);
    model_.rect = Rect(x, y, width, height);
}

void RegionOverlayGestures::resizeChanged(Corner corner, Size translation) {
    if (!gestureStart_) gestureStart_ = model_.rect.get();
    const Size bounds = model_.bounds.get();
    const Rect& start = *gestureStart_;
    double minX = start.minX(), minY = start.minY(), maxX = start.maxX(), maxY = start.maxY();
    const bool leading = corner == Corner::topLeading || corner == Corner::bottomLeading;
    const bool top = corner == Corner::topLeading || corner == Corner::topTrailing;
    (leading ? minX : maxX) += translation.width;
    (top ? minY : maxY) += translation.height;

    // A corner dragged past the opposite edge stops at the minimum size instead of flipping.
    // Only the dragged edges give way: a trailing or bottom corner never pushes the opposite
    // edge, which keeps its place (the maximum edges are held off below).
    minX = std::max(leading ? std::min(minX, maxX - kMinimum.width) : minX, 0.0);
    minY = std::max(top ? std::min(minY, maxY - kMinimum.height) : minY, 0.0);
    const double width = std::min(std::max(maxX, minX + kMinimum.width), bounds.width) - minX;
    const double height = std::min(std::max(maxY, minY + kMinimum.height), bounds.height) - minY;
    model_.rect = Rect(minX, minY, width, height);
}

RegionOverlayGestures::Grab RegionOverlayGestures::grabAt(const Rect& selection, Point location) {
    const Size size{selection.width(), selection.height()};
    for (auto it = kCorners.rbegin(); it != kCorners.rend(); ++it) {
        const Point c = handleCenter(*it, size);
        const Rect hit(selection.minX() + c.x - kHandleHitSize / 2,
                       selection.minY() + c.y - kHandleHitSize / 2, kHandleHitSize, kHandleHitSize);
        if (hit.contains(location)) return {Grab::Kind::resize, *it};
    }
    if (selection.contains(location)) return {Grab::Kind::move, Corner::topLeading};
    return {};
}

Point RegionOverlayGestures::handleCenter(Corner corner, Size selection) {
    switch (corner) {
        case Corner::topLeading:
            return {0, 0};
        case Corner::topTrailing:
            return {selection.width, 0};
        case Corner::bottomLeading:
            return {0, selection.height};
        case Corner::bottomTrailing:
            break;
    }
    return {selection.width, selection.height};
}

}  // namespace tralune
