#include "core/runtime/TextUtil.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tralune {

namespace {

// Byte offset just past the leading white space.
std::size_t leadingWhitespaceEnd(std::string_view s) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto length = static_cast<std::int32_t>(s.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(p, i, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) return static_cast<std::size_t>(start);
    }
    return s.size();
}

// Byte offset just past the last code point that is not white space.
std::size_t trailingWhitespaceStart(std::string_view s, std::size_t floor) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    auto i = static_cast<std::int32_t>(s.size());
    const auto start = static_cast<std::int32_t>(floor);
    while (i > start) {
        const std::int32_t end = i;
        UChar32 c;
        U8_PREV(p, start, i, c);
        if (c < 0 || !u_isUWhiteSpace(c)) return static_cast<std::size_t>(end);
    }
    return floor;
}

icu::BreakIterator* characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

// Walks at most `maxCount` grapheme boundaries; returns the byte offset reached and the count.
std::pair<std::size_t, std::size_t> walkGraphemes(std::string_view s, std::size_t maxCount) {
    if (s.empty() || maxCount == 0) return {0, 0};
    icu::BreakIterator* it = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, s.data(), static_cast<std::int64_t>(s.size()), &status);
    if (!it || U_FAILURE(status)) {
        utext_close(text);
        // Without ICU data, count code points: still never splits one.
        std::size_t count = 0, offset = 0;
        const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
        auto i = 0;
        while (i < static_cast<std::int32_t>(s.size()) && count < maxCount) {
            UChar32 c;
            U8_NEXT(p, i, static_cast<std::int32_t>(s.size()), c);
            offset = static_cast<std::size_t>(i);
            ++count;
        }
        return {offset, count};
    }
    it->setText(text, status);
    std::size_t count = 0;
    std::int32_t offset = it->first();
    while (count < maxCount) {
        const std::int32_t next = it->next();
        if (next == icu::BreakIterator::DONE) break;
        offset = next;
        ++count;
    }
    // Detach before closing the text the iterator refers to.
    it->setText(icu::UnicodeString());
    utext_close(text);
    return {static_cast<std::size_t>(offset), count};
}

icu::Locale interfaceLocale(std::string_view id) {
    std::string s(id);
    if (const auto cut = s.find_first_of(".@"); cut != std::string::npos && s[cut] == '.') {
        // Drop the codeset (de_DE.UTF-8), keep a modifier (sr_RS@latin).
        const auto at = s.find('@', cut);
        s = s.substr(0, cut) + (at == std::string::npos ? "" : s.substr(at));
    }
    if (s.empty() || s == "C" || s == "POSIX") return icu::Locale::getEnglish();
    if (s.find('-') != std::string::npos) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale l = icu::Locale::forLanguageTag(s, status);
        if (U_SUCCESS(status) && !l.isBogus()) return l;
    }
    icu::Locale l = icu::Locale::createCanonical(s.c_str());
    return l.isBogus() ? icu::Locale::getEnglish() : l;
}

}  // namespace

std::string trimWhitespace(std::string_view utf8) {
    const std::size_t begin = leadingWhitespaceEnd(utf8);
    const std::size_t end = trailingWhitespaceStart(utf8, begin);
    return std::string(utf8.substr(begin, end - begin));
}

bool isWhitespaceOnly(std::string_view utf8) {
    return leadingWhitespaceEnd(utf8) == utf8.size();
}

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::int64_t i = 0;
    while (i < length) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // A sequence is at most 4 bytes; a small window keeps U8_NEXT's 32-bit offsets safe.
        const auto window = static_cast<std::int32_t>(std::min<std::int64_t>(length - i, 4));
        std::int32_t j = 0;
        UChar32 c;
        U8_NEXT(p + i, j, window, c);
        if (c < 0) return false;
        i += j;
    }
    return true;
}

std::size_t graphemeCount(std::string_view utf8) {
    return walkGraphemes(utf8, static_cast<std::size_t>(-1)).second;
}

std::string_view graphemePrefix(std::string_view utf8, std::size_t maxCount) {
    return utf8.substr(0, walkGraphemes(utf8, maxCount).first);
}

std::string_view graphemeSuffix(std::string_view utf8, std::size_t maxCount) {
    const std::size_t count = graphemeCount(utf8);
    if (count <= maxCount) return utf8;
    return utf8.substr(walkGraphemes(utf8, count - maxCount).first);
}

std::string languageDisplayName(std::string_view languageTag, std::string_view interfaceLocaleId) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale language = icu::Locale::forLanguageTag(std::string(languageTag), status);
    if (U_FAILURE(status) || language.isBogus() || *language.getLanguage() == '\0') {
        return std::string(languageTag);
    }
    icu::UnicodeString name;
    language.getDisplayName(interfaceLocale(interfaceLocaleId), name);
    std::string out;
    name.toUTF8String(out);
    return out.empty() ? std::string(languageTag) : out;
}

}  // namespace tralune
