#include "core/translation/TranscriptionSplitter.h"

namespace tralune {

namespace {
// Length in bytes of the line break or plain space at the start of `s`, or 0.
std::size_t leadingBreak(std::string_view s) {
    if (s.empty()) return 0;
    switch (s[0]) {
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case ' ':
            return 1;
        default:
            break;
    }
    if (s.starts_with("\xC2\x85")) return 2;                                       // NEL
    if (s.starts_with("\xE2\x80\xA8") || s.starts_with("\xE2\x80\xA9")) return 3;  // LS, PS
    return 0;
}

// Length of the white space or line break at the start (forward) of `s`, or 0.
std::size_t leadingSpace(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    static constexpr std::string_view kWide[] = {"\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80",
                                                 "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
                                                 "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (auto w : kWide) {
        if (s.starts_with(w)) return w.size();
    }
    // U+2000 to U+200A
    if (s.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(s[1]) == 0x80 &&
        static_cast<unsigned char>(s[2]) >= 0x80 && static_cast<unsigned char>(s[2]) <= 0x8A) {
        return 3;
    }
    return 0;
}

// Length of the white space at the end of `s`, or 0.
std::size_t trailingSpace(std::string_view s) {
    // A code point is at most four bytes; try the candidates that end at the last byte.
    for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
        std::string_view tail = s.substr(s.size() - n);
        if (leadingSpace(tail) == n) return n;
    }
    return 0;
}
}  // namespace

std::string trimmingPrefixNewlines(std::string_view text) {
    while (std::size_t n = leadingBreak(text)) text.remove_prefix(n);
    return std::string(text);
}

std::string trimmingWhitespace(std::string_view text) {
    while (std::size_t n = leadingSpace(text)) text.remove_prefix(n);
    while (std::size_t n = trailingSpace(text)) text.remove_suffix(n);
    return std::string(text);
}

std::vector<TranslationEvent> TranscriptionSplitter::take(std::string_view piece) {
    std::vector<TranslationEvent> out;
    if (passedSeparator_) {
        translated(piece, out);
        return out;
    }
    buffer_.append(piece);
    const auto at = buffer_.find(separator);
    if (at == std::string::npos) return out;
    passedSeparator_ = true;
    out.push_back(TranslationEvent::transcription(
        trimmingWhitespace(std::string_view(buffer_).substr(0, at))));
    const std::string rest = buffer_.substr(at + separator.size());
    buffer_.clear();
    translated(rest, out);
    return out;
}

void TranscriptionSplitter::translated(std::string_view piece, std::vector<TranslationEvent>& out) {
    if (!atTranslationStart_) {
        out.push_back(TranslationEvent::delta(std::string(piece)));
        return;
    }
    std::string rest = trimmingPrefixNewlines(piece);
    if (rest.empty()) return;
    atTranslationStart_ = false;
    out.push_back(TranslationEvent::delta(std::move(rest)));
}

std::optional<std::vector<TranslationEvent>> TranscriptionSplitter::finish() {
    if (passedSeparator_) return std::vector<TranslationEvent>{};
    std::string text = trimmingWhitespace(buffer_);
    if (text.empty() || text.find(noText) != std::string::npos) return std::nullopt;
    return std::vector<TranslationEvent>{TranslationEvent::delta(std::move(text))};
}

}  // namespace tralune
