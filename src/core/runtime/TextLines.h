#pragma once

#include <string>
#include <string_view>

namespace tralune {

// The first non-empty line of UTF-8 text. Lines end at a line feed, vertical tab, form feed,
// carriage return, next line (U+0085), line separator (U+2028) or paragraph separator (U+2029).
// Text without any non-empty line is returned as it is.
std::string firstLine(std::string_view text);

}  // namespace tralune
