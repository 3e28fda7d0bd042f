#include "core/translation/TranscriptionSplitter.h"

#include "core/runtime/TextUtil.h"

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

}  // namespace

std::string trimmingPrefixNewlines(std::string_view text) {
    while (std::size_t n = leadingBreak(text)) text.remove_prefix(n);
    return std::string(text);
}

std::vector<TranslationEvent> TranscriptionSplitter::take(std::string_view piece) {
    std::vector<TranslationEvent> out;
    if (passedSeparator_) {
        translated(piece, out);
        return out;
    }
    // Only the new piece and the tail that could begin the separator need searching.
    const std::size_t from =
        buffer_.size() >= separator.size() ? buffer_.size() - separator.size() + 1 : 0;
    buffer_.append(piece);
    const auto at = buffer_.find(separator, from);
    if (at == std::string::npos) return out;
    passedSeparator_ = true;
    out.push_back(
        TranslationEvent::transcription(trimWhitespace(std::string_view(buffer_).substr(0, at))));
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
    std::string text = trimWhitespace(buffer_);
    if (text.empty() || text.find(noText) != std::string::npos) return std::nullopt;
    return std::vector<TranslationEvent>{TranslationEvent::delta(std::move(text))};
}

}  // namespace tralune
