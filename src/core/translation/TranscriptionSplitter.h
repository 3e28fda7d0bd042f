#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/translation/TranslationTypes.h"

namespace tralune {

// Drops line breaks (LF, VT, FF, CR, CRLF, NEL, U+2028, U+2029) and plain spaces from the start.
// Tabs and other white space stay.
std::string trimmingPrefixNewlines(std::string_view text);

// Splits a streamed image answer into the transcription and the translation at the marker
// line, holding the model's output back only until the marker has arrived.
class TranscriptionSplitter {
public:
    static constexpr std::string_view separator = "@@TRALUNE_TRANSLATION@@";
    static constexpr std::string_view noText = "@@TRALUNE_NO_TEXT@@";

    // The events one output-text piece gives, in order.
    std::vector<TranslationEvent> take(std::string_view piece);
    // After the last attempt succeeded: the closing events, or nullopt when the image held no
    // readable text.
    std::optional<std::vector<TranslationEvent>> finish();

    bool passedSeparator() const { return passedSeparator_; }

private:
    void translated(std::string_view piece, std::vector<TranslationEvent>& out);

    std::string buffer_;
    bool passedSeparator_ = false;
    bool atTranslationStart_ = true;
};

}  // namespace tralune
