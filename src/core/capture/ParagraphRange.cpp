#include "core/capture/ParagraphRange.h"

#include <algorithm>

namespace tralune {
namespace {

constexpr char16_t kLF = 0x0A, kCR = 0x0D, kParagraphSeparator = 0x2029;

// The first index after the paragraph break that starts at i (CRLF is one break).
std::size_t afterBreak(std::u16string_view text, std::size_t i) {
    return (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) ? i + 2 : i + 1;
}

}  // namespace

bool isParagraphSeparator(char16_t unit) {
    return unit == kLF || unit == kCR || unit == kParagraphSeparator;
}

TextRange paragraphRange(std::u16string_view text, TextRange range) {
    const std::size_t n = text.size();
    std::size_t lower = std::min(range.location, n);
    std::size_t upper = std::min(n, lower + std::min(range.length, n - lower));

    // Start: just after the nearest break before the range. A range starting between the CR
    // and the LF of a CRLF belongs to the paragraph that break ends.
    std::size_t start = lower;
    if (start > 0 && start < n && text[start] == kLF && text[start - 1] == kCR) --start;
    while (start > 0 && !isParagraphSeparator(text[start - 1])) --start;

    // End: after the first break at or after the range's last unit (its start when empty).
    std::size_t i = upper > lower ? upper - 1 : upper;
    if (i < n && text[i] == kLF && i > 0 && text[i - 1] == kCR) return {start, i + 1 - start};
    while (i < n && !isParagraphSeparator(text[i])) ++i;
    std::size_t end = i < n ? afterBreak(text, i) : n;
    return {start, end - start};
}

}  // namespace tralune
