#pragma once

#include <memory>
#include <utility>

#include "core/runtime/Cancellation.h"
#include "core/runtime/Lifetime.h"
#include "core/runtime/SerialQueue.h"

namespace tralune {

// The shape of every asynchronous job: a task starts on the main queue, suspends on a
// background result or a stream event, and resumes on the main queue. Each resumption is a
// continuation made by resume(); it runs only while the task is not cancelled and its owner
// still exists, so the checks after every suspension point are never forgotten.
//
//   task_ = Task();
//   task_.await(queue, main, lifetime_, [] { return slowWork(); },
//               [this](Result r) { show(r); });
//
// Copies of a Task are handles to the same job.
class Task {
public:
    Task() = default;

    void cancel() { source_.cancel(); }
    bool isCancelled() const { return source_.isCancelled(); }
    CancellationToken token() const { return source_.token(); }

    // Wraps a continuation with the cancellation and owner checks.
    template <class F>
    auto resume(const Lifetime& owner, F f) const {
        return [token = token(), alive = owner.watch(), f = std::move(f)](auto&&... args) mutable {
            if (token.isCancelled() || alive.expired()) return;
            f(std::forward<decltype(args)>(args)...);
        };
    }

    // Runs work on a background queue and continues with its result on the main queue.
    template <class Work, class Then>
    void await(SerialQueue& queue, MainQueue& main, const Lifetime& owner, Work work,
               Then then) const {
        runThenHandBack(queue, main, std::move(work), resume(owner, std::move(then)));
    }

private:
    CancellationSource source_;
};

}  // namespace tralune
