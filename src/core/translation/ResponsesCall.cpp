#include "core/translation/ResponsesCall.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/runtime/Texts.h"
#include "core/translation/EventStreamParser.h"

namespace tralune {

namespace {
bool isEventStream(std::string_view contentType) {
    constexpr std::string_view kType = "text/event-stream";
    if (contentType.size() < kType.size()) return false;
    for (std::size_t i = 0; i < kType.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(contentType[i])) != kType[i]) return false;
    }
    return contentType.size() == kType.size() || contentType[kType.size()] == ';' ||
           contentType[kType.size()] == ' ';
}

std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            return std::to_string(static_cast<long long>(d));
        }
        return value.dump();
    }
    return {};
}
}  // namespace

std::optional<ErrorBody> decodeErrorBody(std::string_view body, int status) {
    auto json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return std::nullopt;
    auto error = json.find("error");
    if (error == json.end() || !error->is_object()) return std::nullopt;
    auto message = error->find("message");
    if (message == error->end() || !message->is_string()) return std::nullopt;
    ErrorBody out;
    out.status = status;
    out.message = message->get<std::string>();
    for (auto [key, field] : {std::pair{"type", &out.type}, std::pair{"param", &out.param},
                              std::pair{"code", &out.code}}) {
        if (auto it = error->find(key); it != error->end()) *field = textOf(*it);
    }
    return out;
}

struct ResponsesCall::State : std::enable_shared_from_this<ResponsesCall::State> {
    Handlers handlers;
    std::unique_ptr<HttpTransfer> transfer;
    bool ended = false;
    bool streaming = false;  // a 2xx event stream, as opposed to a body to classify
    int status = 0;
    std::string body;
    std::vector<ServerSentEvent> pending;
    EventStreamParser parser{[this](ServerSentEvent e) { pending.push_back(std::move(e)); }};

    void end(std::optional<ClientFailure> failure) {
        if (ended) return;
        ended = true;
        if (transfer) transfer->cancel();
        auto onEnd = std::move(handlers.onEnd);
        handlers = {};
        if (onEnd) onEnd(std::move(failure));
    }

    // Delivers parsed events until the call ends; returns false once it has.
    bool deliverPending() {
        auto keep = shared_from_this();
        std::vector<ServerSentEvent> events;
        events.swap(pending);
        for (const auto& raw : events) {
            if (ended) return false;
            auto event = decodeResponseEvent(raw);
            if (!event) {
                end(StreamFailure{localized("The provider sent an event that could not be read.")});
                return false;
            }
            if (handlers.onEvent) handlers.onEvent(*event);
        }
        return !ended;
    }

    void onHead(const HttpResponseHead& head) {
        status = head.status;
        streaming = status >= 200 && status < 300 && isEventStream(head.contentType);
    }

    void onData(std::string chunk) {
        if (ended) return;
        if (!streaming) {
            if (body.size() < kMaxBodyBytes) {
                body.append(chunk, 0, std::min(chunk.size(), kMaxBodyBytes - body.size()));
            }
            return;
        }
        const bool ok = parser.feed(chunk);
        if (!deliverPending()) return;
        if (!ok) end(StreamFailure{localized("The provider's event stream is malformed.")});
    }

    void onEnd(std::optional<NetworkError> error) {
        if (ended) return;
        if (error) {
            end(*error);
            return;
        }
        if (streaming) {
            const bool ok = parser.finish();
            if (!deliverPending()) return;
            if (!ok) {
                end(StreamFailure{localized("The provider's event stream is malformed.")});
            } else {
                end(std::nullopt);
            }
            return;
        }
        if (auto decoded = decodeErrorBody(body, status)) {
            end(*decoded);
        } else if (status >= 200 && status < 300) {
            // A success without an event stream is no translation.
            end(OtherFailure{});
        } else {
            end(HttpStatusFailure{status});
        }
    }
};

ResponsesCall::ResponsesCall(HttpClient& client, HttpRequest request, Handlers handlers)
    : state_(std::make_shared<State>()) {
    state_->handlers = std::move(handlers);
    std::weak_ptr<State> weak = state_;
    HttpHandlers http;
    http.onHead = [weak](HttpResponseHead head) {
        if (auto s = weak.lock()) s->onHead(head);
    };
    http.onData = [weak](std::string chunk) {
        if (auto s = weak.lock()) s->onData(std::move(chunk));
    };
    http.onEnd = [weak](std::optional<NetworkError> error) {
        if (auto s = weak.lock()) s->onEnd(std::move(error));
    };
    state_->transfer = client.send(std::move(request), std::move(http));
}

ResponsesCall::~ResponsesCall() {
    cancel();
}

void ResponsesCall::cancel() {
    if (!state_ || state_->ended) return;
    state_->ended = true;
    state_->handlers = {};
    if (state_->transfer) state_->transfer->cancel();
}

}  // namespace tralune
