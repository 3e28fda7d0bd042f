#pragma once

#include <optional>
#include <string>

#include "core/capture/ElementReader.h"

namespace tralune {

// A paragraph as one strategy read it: text (untrimmed) and its top-left-origin rectangle.
struct RawParagraph {
    std::u16string text;
    Rect rect;
};

// A paragraph as the capture gives it: trimmed UTF-8 with a letter or digit.
struct Paragraph {
    std::string text;
    Rect rect;
};

// Reads the paragraph of one element at a point (top-left-origin coordinates), trying text
// markers, character ranges, grouped static texts and the element's own text, in that order.
class ParagraphReader {
public:
    explicit ParagraphReader(const ElementReader& reader) : r_(reader) {}

    // The trimmed paragraph (with a letter or digit) and its rectangle, or nothing.
    std::optional<Paragraph> read(const AXElement& element, const std::string& role,
                                  Point at) const;

    std::optional<RawParagraph> textMarkerParagraph(const AXElement& element, Point at) const;
    std::optional<RawParagraph> rangeParagraph(const AXElement& element, Point at) const;
    std::optional<RawParagraph> groupedStaticText(const AXElement& element,
                                                  const std::string& role) const;
    std::optional<RawParagraph> ownText(const AXElement& element) const;
    // Appends the static texts below an element, one visit per element, while budget lasts.
    void collectText(const AXElement& element, std::u16string& into, int& budget) const;

    static constexpr std::int64_t kRangeWindowBefore = 6000;
    static constexpr std::int64_t kRangeWindowLength = 12000;
    static constexpr int kBlockClimb = 4;
    static constexpr int kCollectBudget = 400;
    static constexpr std::size_t kMaxGroupedCharacters = 8000;
    static constexpr double kRectSlack = 24;

private:
    const ElementReader& r_;
};

}  // namespace tralune
