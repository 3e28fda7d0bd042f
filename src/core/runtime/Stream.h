#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "core/runtime/MainQueue.h"

namespace tralune {

namespace detail {
template <class T, class E>
struct StreamState {
    explicit StreamState(MainQueue& q) : main(q) {}
    MainQueue& main;
    std::atomic<bool> closed{false};  // finished by the producer or abandoned by the reader
    std::function<void(T)> onElement;
    std::function<void(std::optional<E>)> onEnd;
    std::mutex terminationMutex;
    std::function<void()> onTermination;

    void terminate() {
        std::function<void()> handler;
        {
            std::lock_guard lock(terminationMutex);
            handler = std::exchange(onTermination, {});
        }
        if (handler) handler();
    }
};
}  // namespace detail

// The producer's end of a stream. Any thread may yield and finish; elements reach the reader on
// the main queue in order. After finish() or after the reader went away, further calls do
// nothing.
template <class T, class E>
class StreamWriter {
public:
    explicit StreamWriter(std::shared_ptr<detail::StreamState<T, E>> s) : state_(std::move(s)) {}

    void yield(T element) const {
        if (state_->closed) return;
        state_->main.post([state = state_, element = std::move(element)]() mutable {
            if (!state->closed && state->onElement) state->onElement(std::move(element));
        });
    }
    // Ends the stream, with an error or without.
    void finish(std::optional<E> error = std::nullopt) const {
        if (state_->closed) return;
        state_->main.post([state = state_, error = std::move(error)]() mutable {
            if (state->closed.exchange(true)) return;
            state->onElement = nullptr;
            if (auto end = std::exchange(state->onEnd, {})) end(std::move(error));
        });
        state_->terminate();
    }
    bool isClosed() const { return state_->closed; }
    // Called once when the stream ends for any reason, including the reader abandoning it: the
    // producer stops its work here. Runs on the thread that ended the stream.
    void onTermination(std::function<void()> handler) const {
        {
            std::lock_guard lock(state_->terminationMutex);
            if (!state_->closed) {
                state_->onTermination = std::move(handler);
                return;
            }
        }
        handler();
    }

private:
    std::shared_ptr<detail::StreamState<T, E>> state_;
};

// The reader's end, on the main queue. Dropping it, or cancel(), abandons the stream: no event
// arrives afterwards and the producer is told to stop.
template <class T, class E>
class Stream {
public:
    Stream() = default;
    explicit Stream(std::shared_ptr<detail::StreamState<T, E>> s) : state_(std::move(s)) {}
    Stream(Stream&&) noexcept = default;
    Stream& operator=(Stream&& other) noexcept {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() { cancel(); }

    // Starts delivery. onEnd receives the error, or nothing when the stream finished normally.
    void read(std::function<void(T)> onElement, std::function<void(std::optional<E>)> onEnd) {
        if (!state_) return;
        state_->onElement = std::move(onElement);
        state_->onEnd = std::move(onEnd);
    }
    void cancel() {
        if (!state_) return;
        auto state = std::exchange(state_, {});
        if (state->closed.exchange(true)) return;
        state->onElement = nullptr;
        state->onEnd = nullptr;
        state->terminate();
    }

private:
    std::shared_ptr<detail::StreamState<T, E>> state_;
};

template <class T, class E>
std::pair<Stream<T, E>, StreamWriter<T, E>> makeStream(MainQueue& main) {
    auto state = std::make_shared<detail::StreamState<T, E>>(main);
    return {Stream<T, E>(state), StreamWriter<T, E>(state)};
}

}  // namespace tralune
