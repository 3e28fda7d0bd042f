#pragma once

#include <optional>
#include <string>

#include "core/translation/EventStreamParser.h"

namespace tralune {

// What one event of a streamed Responses answer means to the translator.
struct ResponseEvent {
    enum class Kind {
        textDelta,   // "response.output_text.delta": `text` is the piece
        error,       // "error": `text` is the message
        failed,      // "response.failed": `text` is the failed response's error message
        incomplete,  // "response.incomplete": the answer was cut short
        other,       // everything else, ignored
    };
    Kind kind = Kind::other;
    std::string type;  // the resolved event type
    std::string text;
};

// Decodes one server-sent event leniently: a missing field, or one of an unexpected type, reads
// as empty. The type is the JSON `type`, or the `event:` line when that is empty (some
// compatible providers send no `event:` lines, others no `type`). A "[DONE]" marker and an empty
// data field are ordinary events to ignore. Only data that is not JSON at all fails (nullopt).
std::optional<ResponseEvent> decodeResponseEvent(const ServerSentEvent& event);

}  // namespace tralune
