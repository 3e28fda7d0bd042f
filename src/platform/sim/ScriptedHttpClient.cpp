#include "platform/sim/ScriptedHttpClient.h"

#include <nlohmann/json.hpp>

namespace tralune::sim {

struct ScriptedHttpClient::Transfer : std::enable_shared_from_this<ScriptedHttpClient::Transfer> {
    MainQueue* main = nullptr;
    HttpHandlers handlers;
    Response response;
    Duration limit{};
    std::size_t next = 0;
    bool ended = false;
    ScopedTimer timer;

    void end(std::optional<NetworkError> error) {
        ended = true;
        timer.cancel();
        auto onEnd = std::move(handlers.onEnd);
        handlers = {};
        if (onEnd) onEnd(std::move(error));
    }

    void step() {
        if (ended) return;
        if (next < response.chunks.size()) {
            const auto& chunk = response.chunks[next];
            if (chunk.after >= limit) {
                schedule(limit, [](Transfer& t) {
                    t.end(NetworkError{NetworkError::Code::timedOut, "The request timed out."});
                });
                return;
            }
            schedule(chunk.after, [](Transfer& t) {
                if (t.handlers.onData) t.handlers.onData(t.response.chunks[t.next].bytes);
                ++t.next;
                t.step();
            });
            return;
        }
        if (response.hangs) {
            schedule(limit, [](Transfer& t) {
                t.end(NetworkError{NetworkError::Code::timedOut, "The request timed out."});
            });
            return;
        }
        schedule(Duration::zero(), [](Transfer& t) { t.end(t.response.failure); });
    }

    void schedule(Duration after, void (*work)(Transfer&)) {
        timer = main->postAfter(after, [weak = weak_from_this(), work] {
            if (auto self = weak.lock(); self && !self->ended) work(*self);
        });
    }
};

namespace {
// Owns the transfer: dropping or cancelling it stops every scheduled step.
class Handle final : public HttpTransfer {
public:
    explicit Handle(std::shared_ptr<ScriptedHttpClient::Transfer> t) : transfer_(std::move(t)) {}
    ~Handle() override { cancel(); }
    void cancel() override;

private:
    std::shared_ptr<ScriptedHttpClient::Transfer> transfer_;
};
}  // namespace

void Handle::cancel() {
    if (!transfer_ || transfer_->ended) return;
    transfer_->ended = true;
    transfer_->timer.cancel();
    transfer_->handlers = {};
}

ScriptedHttpClient::Response ScriptedHttpClient::Response::textDeltas(
    const std::vector<std::string>& pieces, Duration gap) {
    Response r;
    for (const auto& piece : pieces) {
        const nlohmann::json event = {{"type", "response.output_text.delta"}, {"delta", piece}};
        r.chunks.push_back(
            {gap, "event: response.output_text.delta\ndata: " + event.dump() + "\n\n"});
    }
    r.chunks.push_back({Duration::zero(),
                        "event: response.completed\ndata: {\"type\":\"response.completed\"}\n\n"});
    return r;
}

ScriptedHttpClient::Response ScriptedHttpClient::Response::body(int status, std::string body,
                                                                std::string contentType) {
    Response r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.chunks.push_back({Duration::zero(), std::move(body)});
    return r;
}

ScriptedHttpClient::Response ScriptedHttpClient::Response::failing(NetworkError error) {
    Response r;
    r.failure = std::move(error);
    return r;
}

std::size_t ScriptedHttpClient::activeTransfers() const {
    std::size_t n = 0;
    for (const auto& weak : transfers_) {
        if (auto t = weak.lock(); t && !t->ended) ++n;
    }
    return n;
}

std::unique_ptr<HttpTransfer> ScriptedHttpClient::send(HttpRequest request, HttpHandlers handlers) {
    requests_.push_back(request);
    auto transfer = std::make_shared<Transfer>();
    transfer->main = &main_;
    transfer->handlers = std::move(handlers);
    transfer->limit = request.inactivityLimit;
    if (script_.empty()) {
        transfer->response = Response::failing(
            NetworkError{NetworkError::Code::notConnected, "No response is scripted."});
    } else {
        transfer->response = std::move(script_.front());
        script_.pop_front();
    }
    std::erase_if(transfers_, [](const std::weak_ptr<Transfer>& t) { return t.expired(); });
    transfers_.push_back(transfer);
    // The head arrives first, unless the transfer fails before any response.
    transfer->schedule(Duration::zero(), [](Transfer& t) {
        if (t.handlers.onHead && (!t.response.failure || !t.response.chunks.empty())) {
            t.handlers.onHead(HttpResponseHead{t.response.status, t.response.contentType});
        }
        t.step();
    });
    return std::make_unique<Handle>(transfer);
}

}  // namespace tralune::sim
