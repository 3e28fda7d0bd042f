#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/Clock.h"

namespace tralune {

// One HTTP request with a body, answered as a stream of bytes.
struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The transfer fails with `timedOut` when no byte arrives for this long, connecting
    // included. A long answer that keeps arriving is never cut.
    Duration inactivityLimit = seconds(45);
};

struct HttpResponseHead {
    int status = 0;
    std::string contentType;  // as sent, possibly with parameters
};

// A failure below HTTP: the transfer did not complete.
struct NetworkError {
    enum class Code {
        notConnected,      // no route to the network
        cannotFindHost,    // name resolution failed
        cannotConnect,     // the host refused or could not be reached
        connectionLost,    // the connection dropped during the exchange
        timedOut,          // no byte for the inactivity limit
        secureConnection,  // TLS handshake or certificate failure
        badURL,            // the address cannot be used (plain HTTP off loopback, malformed)
        other,
    };
    Code code = Code::other;
    std::string description;  // readable, for the user
    bool operator==(const NetworkError&) const = default;
};

// Handlers run on the main queue, in order: head once (when a response arrives), data zero or
// more times, end exactly once (nullopt: the body was complete). None runs after cancel().
struct HttpHandlers {
    std::function<void(HttpResponseHead)> onHead;
    std::function<void(std::string)> onData;
    std::function<void(std::optional<NetworkError>)> onEnd;
};

// A running transfer. Cancelling aborts it at once; dropping the handle cancels too.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    virtual void cancel() = 0;
};

// Port: sends requests off the main thread and hands every chunk back to the main queue.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts the transfer; called on the main thread.
    virtual std::unique_ptr<HttpTransfer> send(HttpRequest request, HttpHandlers handlers) = 0;
};

}  // namespace tralune
