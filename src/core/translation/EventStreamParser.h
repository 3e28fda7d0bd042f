#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tralune {

// One dispatched server-sent event. `type` is the `event:` field as sent, empty when the event
// had none (the default type "message" is left to the caller).
struct ServerSentEvent {
    std::string type;
    std::string data;
    std::string id;
};

// Incremental parser for the text/event-stream format, following the WHATWG rules: LF, CR and
// CRLF line ends (a CR at the end of one chunk may be followed by its LF in the next), a byte
// order mark at the very start, comment lines starting with a colon, `data:` lines joined with
// line feeds, a blank line dispatching the event. Independent of any transport.
class EventStreamParser {
public:
    using Handler = std::function<void(ServerSentEvent)>;

    // A single line longer than this is refused rather than buffered without bound.
    static constexpr std::size_t kMaxLineLength = 8 * 1024 * 1024;

    explicit EventStreamParser(Handler onEvent) : onEvent_(std::move(onEvent)) {}

    // Feeds the next bytes. Returns false once the stream is malformed (an overlong line);
    // nothing is dispatched after that.
    bool feed(std::string_view bytes);
    // The stream ended. An event that was not closed by a blank line is still dispatched,
    // since some providers end the stream right after the last data line.
    bool finish();

    bool failed() const { return failed_; }

private:
    void processLine(std::string_view line);
    void dispatch();

    Handler onEvent_;
    std::string line_;
    std::string data_;
    std::string type_;
    std::string lastId_;
    bool hasData_ = false;
    bool atStart_ = true;     // a BOM is skipped only at the very beginning
    bool pendingCR_ = false;  // the last byte was a CR: a following LF belongs to it
    std::size_t bomMatched_ = 0;
    bool failed_ = false;
};

}  // namespace tralune
