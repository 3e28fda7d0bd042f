#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/HttpClient.h"
#include "core/runtime/MainQueue.h"

namespace tralune::sim {

// An HTTP client that answers from a script on the main queue, in the queue's (virtual) time:
// no threads, no sockets. Silence longer than a request's inactivity limit ends the transfer
// with `timedOut`, as the real client does.
class ScriptedHttpClient final : public HttpClient {
public:
    struct Response {
        struct Chunk {
            Duration after{0};  // silence before this chunk
            std::string bytes;
        };
        int status = 200;
        std::string contentType = "text/event-stream";
        std::vector<Chunk> chunks;
        std::optional<NetworkError> failure;  // ends with this after the chunks
        bool hangs = false;                   // sends nothing more after the chunks

        // An event stream with one output-text delta per piece, `gap` apart.
        static Response textDeltas(const std::vector<std::string>& pieces, Duration gap = {});
        // Any status with a body.
        static Response body(int status, std::string body,
                             std::string contentType = "application/json");
        static Response failing(NetworkError error);
    };

    explicit ScriptedHttpClient(MainQueue& main) : main_(main) {}

    // Responses are used in order; a request with none left fails as offline.
    void enqueue(Response response) { script_.push_back(std::move(response)); }
    const std::vector<HttpRequest>& requests() const { return requests_; }
    // Transfers started and neither finished nor cancelled.
    std::size_t activeTransfers() const;

    std::unique_ptr<HttpTransfer> send(HttpRequest request, HttpHandlers handlers) override;

    struct Transfer;

private:
    MainQueue& main_;
    std::deque<Response> script_;
    std::vector<HttpRequest> requests_;
    std::vector<std::weak_ptr<Transfer>> transfers_;
};

}  // namespace tralune::sim
