#include "platform/sim/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace tralune::sim {
namespace {

bool isBreak(char16_t c) {
    return c == 0x0A || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

TextLayout::TextLayout(std::u16string text, Point origin, double charWidth, double lineHeight,
                       int columns)
    : text_(std::move(text)),
      origin_(origin),
      charWidth_(charWidth > 0 ? charWidth : 8),
      lineHeight_(lineHeight > 0 ? lineHeight : 16),
      columns_(std::max(columns, 0)) {
    layOut();
}

void TextLayout::setText(std::u16string text) {
    text_ = std::move(text);
    layOut();
}

void TextLayout::layOut() {
    lineStarts_.clear();
    contentsEnds_.clear();
    std::size_t start = 0, i = 0;
    const std::size_t n = text_.size();
    while (true) {
        if (i == n) {
            lineStarts_.push_back(start);
            contentsEnds_.push_back(n);
            break;
        }
        if (isBreak(text_[i])) {
            lineStarts_.push_back(start);
            contentsEnds_.push_back(i);
            i += (text_[i] == 0x0D && i + 1 < n && text_[i + 1] == 0x0A) ? 2 : 1;
            start = i;
            continue;
        }
        if (columns_ > 0 && i - start == std::size_t(columns_)) {
            lineStarts_.push_back(start);
            contentsEnds_.push_back(i);
            start = i;
        }
        ++i;
    }
}

std::size_t TextLayout::contentsEnd(std::size_t line) const {
    return contentsEnds_[line];
}

std::size_t TextLayout::lineEnd(std::size_t line) const {
    return line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : text_.size();
}

std::size_t TextLayout::lineOf(std::size_t index) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), index);
    return it == lineStarts_.begin() ? 0 : std::size_t(it - lineStarts_.begin() - 1);
}

std::int64_t TextLayout::indexAt(Point p) const {
    double row = std::floor((p.y - origin_.y) / lineHeight_) + firstVisibleLine_;
    if (row < 0 || row >= double(lineStarts_.size())) return -1;
    auto line = std::size_t(row);
    double column = std::floor((p.x - origin_.x) / charWidth_);
    std::size_t start = lineStarts_[line], end = contentsEnd(line);
    if (column < 0) return std::int64_t(start);
    return std::int64_t(std::min(end, start + std::size_t(column)));
}

Rect TextLayout::lineRect(std::size_t line, std::size_t from, std::size_t to) const {
    double y = origin_.y + (double(line) - firstVisibleLine_) * lineHeight_;
    double x = origin_.x + double(from - lineStarts_[line]) * charWidth_;
    return Rect(x, y, double(to - from) * charWidth_, lineHeight_);
}

Rect TextLayout::bounds(std::size_t location, std::size_t length) const {
    location = std::min(location, text_.size());
    length = std::min(length, text_.size() - location);
    if (length == 0) return Rect();
    const std::size_t last = location + length;
    Rect out;
    for (std::size_t line = lineOf(location); line < lineStarts_.size(); ++line) {
        std::size_t start = std::max(lineStarts_[line], location);
        if (start >= last) break;
        // A line's break is drawn as one character cell.
        std::size_t end = std::min(last, lineEnd(line));
        std::size_t visibleEnd = std::min(end, contentsEnd(line) + 1);
        Rect piece = lineRect(line, start, std::max(visibleEnd, start + 1));
        out = out.isEmpty() ? piece : out.unite(piece);
    }
    return out;
}

Point TextLayout::pointFor(std::size_t index) const {
    auto line = lineOf(index);
    Rect r = lineRect(line, index, index + 1);
    return {r.minX() + r.width() / 2, r.minY() + r.height() / 2};
}

}  // namespace tralune::sim
