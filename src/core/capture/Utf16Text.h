#pragma once

#include <string>
#include <string_view>

namespace tralune {

// Text as other applications hand it over: UTF-16 code units, not necessarily valid.

// White space and line breaks: the separator categories, tab to carriage return, and NEL.
bool isWhitespaceOrNewline(char32_t c);
// Without white space and line breaks at both ends.
std::u16string_view trimmedWhitespaceAndNewlines(std::u16string_view text);
// Whether any code point is a letter (including marks) or a decimal digit.
bool containsLetterOrDigit(std::u16string_view text);
// Whether the text has more than `limit` user-perceived characters (grapheme clusters).
// Looks at no more of the text than it needs to.
bool exceedsCharacters(std::u16string_view text, std::size_t limit);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string toUtf16(std::string_view text);

}  // namespace tralune
