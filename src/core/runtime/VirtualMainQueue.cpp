#include "core/runtime/VirtualMainQueue.h"

namespace tralune {

VirtualMainQueue::VirtualMainQueue()
    : now_(MonoTime{} + std::chrono::hours(1)),
      origin_(now_),
      wallOrigin_(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}),
      mainThread_(std::this_thread::get_id()),
      clock_(*this) {}

VirtualMainQueue::~VirtualMainQueue() = default;

void VirtualMainQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        items_.push(Item{now_, nextSequence_++, std::make_shared<TimerState>(), std::move(work)});
        ++postCount_;
    }
    posted_.notify_all();
}

TimerHandle VirtualMainQueue::postAfter(Duration delay, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    return schedule(now_ + std::max(delay, Duration::zero()), Duration::zero(), std::move(work));
}

TimerHandle VirtualMainQueue::repeating(Duration interval, Duration /*tolerance*/,
                                        std::function<void()> work) {
    std::lock_guard lock(mutex_);
    // A zero interval would never let time move; treat it as the smallest step.
    const Duration step = std::max(interval, Duration(1));
    return schedule(now_ + step, step, std::move(work));
}

TimerHandle VirtualMainQueue::schedule(MonoTime due, Duration interval,
                                       std::function<void()> work) {
    auto state = std::make_shared<TimerState>();
    items_.push(Item{due, nextSequence_++, state, std::move(work), interval});
    return TimerHandle(state);
}

MonoTime VirtualMainQueue::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool VirtualMainQueue::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

bool VirtualMainQueue::popDue(MonoTime limit, Item& out) {
    std::lock_guard lock(mutex_);
    while (!items_.empty()) {
        const Item& top = items_.top();
        if (top.state->isCancelled()) {
            items_.pop();
            continue;
        }
        if (top.due > limit) return false;
        out = top;
        items_.pop();
        if (out.due > now_) now_ = out.due;
        return true;
    }
    return false;
}

void VirtualMainQueue::run(Item item) {
    if (item.interval == Duration::zero()) item.state->cancel();  // fired: no longer pending
    item.work();
    if (item.interval > Duration::zero() && !item.state->isCancelled()) {
        std::lock_guard lock(mutex_);
        items_.push(Item{item.due + item.interval, nextSequence_++, item.state,
                         std::move(item.work), item.interval});
    }
}

std::size_t VirtualMainQueue::runUntilIdle() {
    std::size_t ran = 0;
    Item item;
    while (popDue(now(), item)) {
        run(std::move(item));
        ++ran;
    }
    return ran;
}

void VirtualMainQueue::advance(Duration by) {
    const MonoTime target = now() + by;
    Item item;
    while (popDue(target, item)) run(std::move(item));
    std::lock_guard lock(mutex_);
    now_ = target;
}

void VirtualMainQueue::runAll(Duration limit) {
    const MonoTime target = now() + limit;
    Item item;
    while (popDue(target, item)) run(std::move(item));
}

std::size_t VirtualMainQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    auto copy = items_;
    std::size_t live = 0;
    for (; !copy.empty(); copy.pop()) live += copy.top().state->isCancelled() ? 0 : 1;
    return live;
}

bool VirtualMainQueue::waitForPost(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(mutex_);
        const std::uint64_t seen = postCount_;
        const bool pendingNow =
            !items_.empty() && items_.top().due <= now_ && !items_.top().state->isCancelled();
        if (!pendingNow && !posted_.wait_for(lock, timeout, [&] { return postCount_ != seen; })) {
            return false;
        }
    }
    runUntilIdle();
    return true;
}

Clock& VirtualMainQueue::clock() {
    return clock_;
}

void VirtualMainQueue::setWallTime(WallTime at) {
    std::lock_guard lock(mutex_);
    wallOrigin_ = at;
    origin_ = now_;
}

WallTime VirtualMainQueue::VirtualClock::wallNow() const {
    std::lock_guard lock(queue_.mutex_);
    return queue_.wallOrigin_ +
           std::chrono::duration_cast<WallTime::duration>(queue_.now_ - queue_.origin_);
}

}  // namespace tralune
