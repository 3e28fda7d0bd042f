#pragma once

#include <string>
#include <string_view>

namespace tralune {

// Text as other applications hand it over is UTF-16, not necessarily valid; the rest of the
// system speaks UTF-8.

// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string toUtf16(std::string_view text);
// Whether any code point is a letter (marks included) or a decimal digit.
bool containsLetterOrDigit(std::string_view utf8);

}  // namespace tralune
