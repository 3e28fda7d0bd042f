#pragma once

#include <array>
#include <optional>

#include "core/capture/RegionModel.h"

namespace tralune {

// The mouse gestures of the region overlay, measured in the overlay's local space: drawing a new
// selection on the dimmed area, moving it by its inside, resizing it by a corner. One per shown
// overlay; it writes the model's `rect` and calls `onCancel` for a click without a drag.
class RegionOverlayGestures {
public:
    enum class Corner { topLeading, topTrailing, bottomLeading, bottomTrailing };
    // In drawing order.
    static constexpr std::array<Corner, 4> kCorners = {
        Corner::topLeading, Corner::topTrailing, Corner::bottomLeading, Corner::bottomTrailing};
    // The smallest selection that drawing and resizing make.
    static constexpr Size kMinimum{40, 24};
    // A draw that moves no more than this, either way, is a click.
    static constexpr double kClickSlop = 3;
    // A handle is drawn this wide and grabbed within a square this wide, centred on its corner.
    static constexpr double kHandleSize = 9;
    static constexpr double kHandleHitSize = 22;

    // What a press grabs: a corner's handle (the last drawn on top), else the selection's inside,
    // else the dimmed area, where a drag draws.
    struct Grab {
        enum class Kind { draw, move, resize };
        Kind kind = Kind::draw;
        Corner corner = Corner::topLeading;  // of `resize`
        bool operator==(const Grab&) const = default;
    };
    static Grab grabAt(const Rect& selection, Point location);

    explicit RegionOverlayGestures(RegionModel& model) : model_(model) {}

    // A drag on the dimmed area from `start` to `location`.
    void drawChanged(Point start, Point location);
    void drawEnded();

    // A drag inside the selection, `translation` measured from where the drag began.
    void moveChanged(Size translation);
    void moveEnded() { gestureStart_.reset(); }

    // A drag on a corner handle.
    void resizeChanged(Corner corner, Size translation);
    void resizeEnded() { gestureStart_.reset(); }

    bool drawing() const { return drawing_; }
    const std::optional<Rect>& gestureStart() const { return gestureStart_; }
    Size minimum() const { return kMinimum; }

    // The centre of a corner's handle, relative to the selection's top-left corner.
    static Point handleCenter(Corner corner, Size selection);

private:
    RegionModel& model_;
    std::optional<Rect> gestureStart_;
    bool drawing_ = false;
};

}  // namespace tralune
