#pragma once

#include <cstddef>
#include <string_view>

namespace tralune {

// A span of UTF-16 code units.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The paragraphs touched by a range, with the separator that ends the last one, following the
// platform string class's rule: a paragraph ends after LF, CR, CRLF (taken as one) or U+2029.
// Line separators (U+2028, NEL) and form feeds do not end a paragraph. A range reaching past
// the text is cut to it.
TextRange paragraphRange(std::u16string_view text, TextRange range);

// True for the code units that end a paragraph on their own (CRLF counts as one through CR).
bool isParagraphSeparator(char16_t unit);

}  // namespace tralune
