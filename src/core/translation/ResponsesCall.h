#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/platform/HttpClient.h"
#include "core/translation/ResponseEvent.h"

namespace tralune {

// A provider's JSON error body, `{"error": {"message", "type", "param", "code"}}`. Readable when
// `message` is a string; the rest is optional, and a numeric `code` is kept in decimal.
struct ErrorBody {
    int status = 0;
    std::string message;
    std::string type;
    std::string param;
    std::string code;
    bool operator==(const ErrorBody&) const = default;
};

// An HTTP error status whose body was not a readable error body.
struct HttpStatusFailure {
    int status = 0;
    bool operator==(const HttpStatusFailure&) const = default;
};

// The event stream could not be read: malformed framing or event data that is not JSON.
// After text has arrived this counts as trailing noise.
struct StreamFailure {
    std::string description;
    bool operator==(const StreamFailure&) const = default;
};

// Anything else, such as a successful reply that is not an event stream.
struct OtherFailure {
    std::string description;
    bool operator==(const OtherFailure&) const = default;
};

// The client's error values: the families stay distinct so that they can be classified.
using ClientFailure =
    std::variant<NetworkError, HttpStatusFailure, ErrorBody, StreamFailure, OtherFailure>;

// Reads an error body; nullopt when `error.message` is not a string.
std::optional<ErrorBody> decodeErrorBody(std::string_view body, int status);

// One streamed Responses request: sends it, decodes its events and reports them on the main
// queue. Events stop as soon as the call is cancelled, also from inside an event handler.
class ResponsesCall {
public:
    struct Handlers {
        std::function<void(const ResponseEvent&)> onEvent;
        // nullopt: the event stream ended normally.
        std::function<void(std::optional<ClientFailure>)> onEnd;
    };

    // Largest error or non-stream body kept for classification.
    static constexpr std::size_t kMaxBodyBytes = 1 << 20;

    ResponsesCall(HttpClient& client, HttpRequest request, Handlers handlers);
    ~ResponsesCall();
    ResponsesCall(const ResponsesCall&) = delete;
    ResponsesCall& operator=(const ResponsesCall&) = delete;

    void cancel();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace tralune
