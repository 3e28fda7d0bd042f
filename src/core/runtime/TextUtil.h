#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tralune {

// Trims "white space and line breaks" at both ends: every code point with the Unicode
// White_Space property (so U+00A0, U+0085, U+2028 and U+3000 count, not only ASCII).
// Ill-formed UTF-8 is never treated as white space.
std::string trimWhitespace(std::string_view utf8);
bool isWhitespaceOnly(std::string_view utf8);

bool isValidUtf8(std::string_view bytes);

// User-perceived characters are extended grapheme clusters: "é" written as e + U+0301, a flag
// or a family emoji each count once.
std::size_t graphemeCount(std::string_view utf8);
// The first `maxCount` user-perceived characters; the whole text when it is shorter. Only the
// prefix is examined, however long the text is.
std::string_view graphemePrefix(std::string_view utf8, std::size_t maxCount);
// The last `maxCount` user-perceived characters; the whole text when it is shorter.
std::string_view graphemeSuffix(std::string_view utf8, std::size_t maxCount);

// The name of the language with this tag ("fr", "zh-Hant", "nb") in the interface locale
// (an identifier such as "de", "de-DE" or "de_DE.UTF-8"). The locale is always explicit: the
// process default is en_US_POSIX under LANG=C. An empty, "C" or "POSIX" locale means English.
// Falls back to the tag itself when nothing better is known.
std::string languageDisplayName(std::string_view languageTag, std::string_view interfaceLocale);

}  // namespace tralune
