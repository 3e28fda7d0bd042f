#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/Geometry.h"

namespace tralune::sim {

// Where the characters of a simulated text view are: a fixed-pitch grid, lines broken at every
// line or paragraph break and wrapped at a column count. Indices are UTF-16 code units.
class TextLayout {
public:
    TextLayout() = default;
    TextLayout(std::u16string text, Point origin, double charWidth, double lineHeight, int columns);

    const std::u16string& text() const { return text_; }
    void setText(std::u16string text);
    // The line shown at the top of the view (scrolling).
    void setFirstVisibleLine(int line) { firstVisibleLine_ = line; }
    void setOrigin(Point origin) { origin_ = origin; }

    // The index under a point: the character hit, or the end of the line when the point is
    // right of it; -1 above or below every line, as platforms answer there.
    std::int64_t indexAt(Point p) const;
    // The union of the line pieces a range covers; empty for an empty range at no line.
    Rect bounds(std::size_t location, std::size_t length) const;
    // The centre of the character at an index (for tests to point at it).
    Point pointFor(std::size_t index) const;
    std::size_t lineCount() const { return lineStarts_.size(); }
    std::size_t lineOf(std::size_t index) const;

private:
    void layOut();
    // End of a line's characters, without its break.
    std::size_t contentsEnd(std::size_t line) const;
    std::size_t lineEnd(std::size_t line) const;
    Rect lineRect(std::size_t line, std::size_t from, std::size_t to) const;

    std::u16string text_;
    Point origin_;
    double charWidth_ = 8;
    double lineHeight_ = 16;
    int columns_ = 0;  // no wrapping when 0
    int firstVisibleLine_ = 0;
    std::vector<std::size_t> lineStarts_;
    std::vector<std::size_t> contentsEnds_;
};

}  // namespace tralune::sim
