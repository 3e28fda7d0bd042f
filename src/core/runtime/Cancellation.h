#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace tralune {

namespace detail {
struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::function<void()>> handlers;
};
}  // namespace detail

// Unregisters a cancellation handler when it goes away.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept
        : state_(std::exchange(other.state_, {})), id_(other.id_) {}
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { reset(); }
    void reset();

private:
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// Read side of a cancellation: work checks it after every suspension point. Thread-safe.
class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : state_(std::move(state)) {}

    bool isCancelled() const { return state_ && state_->cancelled.load(std::memory_order_acquire); }
    // Calls handler once when cancelled, on the cancelling thread; at once if already cancelled.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> handler) const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}
    CancellationToken token() const { return CancellationToken(state_); }
    bool isCancelled() const { return state_->cancelled.load(std::memory_order_acquire); }
    // Idempotent; runs the registered handlers the first time.
    void cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace tralune
