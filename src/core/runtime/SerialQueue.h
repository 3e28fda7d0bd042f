#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/runtime/MainQueue.h"

namespace tralune {

// Background work that must not run on the main thread, in submission order.
class SerialQueue {
public:
    virtual ~SerialQueue() = default;
    virtual void async(std::function<void()> work) = 0;
    virtual const std::string& label() const = 0;
};

// One worker thread, first in first out. Work still queued when it is destroyed runs first.
class ThreadSerialQueue final : public SerialQueue {
public:
    explicit ThreadSerialQueue(std::string label);
    ~ThreadSerialQueue() override;
    ThreadSerialQueue(const ThreadSerialQueue&) = delete;
    ThreadSerialQueue& operator=(const ThreadSerialQueue&) = delete;

    void async(std::function<void()> work) override;
    const std::string& label() const override { return label_; }

private:
    void loop();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::thread thread_;
};

// Runs work at once on the calling thread: deterministic background work for tests.
class InlineSerialQueue final : public SerialQueue {
public:
    explicit InlineSerialQueue(std::string label = "inline") : label_(std::move(label)) {}
    void async(std::function<void()> work) override { work(); }
    const std::string& label() const override { return label_; }

private:
    std::string label_;
};

// Runs work on `queue` and hands its result to `done` on the main queue. `done` always runs
// later than this call returns, even with an inline queue.
template <class Work, class Done>
void runThenHandBack(SerialQueue& queue, MainQueue& main, Work work, Done done) {
    queue.async([&main, work = std::move(work), done = std::move(done)]() mutable {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            main.post([done = std::move(done)]() mutable { done(); });
        } else {
            auto result = work();
            main.post([done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
        }
    });
}

}  // namespace tralune
