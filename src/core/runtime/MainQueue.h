#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "core/platform/Clock.h"

namespace tralune {

// Shared state of one scheduled piece of work; the queue and every handle point at it.
class TimerState {
public:
    void cancel() { cancelled_.store(true, std::memory_order_release); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> cancelled_{false};
};

// A non-owning handle to delayed or repeating work. Copies refer to the same work;
// dropping a handle does not cancel (use ScopedTimer for that).
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}
    void cancel() const {
        if (state_) state_->cancel();
    }
    bool isActive() const { return state_ && !state_->isCancelled(); }

private:
    std::shared_ptr<TimerState> state_;
};

// Cancels its timer when it goes away or is replaced, so a timer never outlives its owner.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ScopedTimer(TimerHandle handle) : handle_(std::move(handle)) {}  // NOLINT: implicit by design
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ScopedTimer(ScopedTimer&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ScopedTimer& operator=(ScopedTimer&& other) noexcept {
        if (this != &other) {
            handle_.cancel();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~ScopedTimer() { handle_.cancel(); }
    void cancel() {
        handle_.cancel();
        handle_ = {};
    }
    bool isActive() const { return handle_.isActive(); }

private:
    TimerHandle handle_;
};

// The main thread's run loop. Everything that touches models, settings and the interface runs
// here. post() may be called from any thread; the rest only from the main thread.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // Runs work on the main thread after what is already queued.
    virtual void post(std::function<void()> work) = 0;
    // Runs work once, no earlier than delay from now.
    virtual TimerHandle postAfter(Duration delay, std::function<void()> work) = 0;
    // Runs work every interval until cancelled; the platform may fire up to tolerance late
    // to group wake-ups.
    virtual TimerHandle repeating(Duration interval, Duration tolerance,
                                  std::function<void()> work) = 0;
    virtual MonoTime now() const = 0;
    virtual bool isMainThread() const = 0;
};

}  // namespace tralune
