#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "core/runtime/MainQueue.h"

namespace tralune {

// A main queue whose time moves only when the test says so. Work due at the same moment runs in
// the order it was scheduled. Other threads may post(); a test waits for that with waitForPost().
class VirtualMainQueue final : public MainQueue {
public:
    VirtualMainQueue();
    ~VirtualMainQueue() override;

    void post(std::function<void()> work) override;
    TimerHandle postAfter(Duration delay, std::function<void()> work) override;
    TimerHandle repeating(Duration interval, Duration tolerance,
                          std::function<void()> work) override;
    MonoTime now() const override;
    bool isMainThread() const override;

    // Runs everything due now, including work that running work posts for now. Returns how many
    // items ran.
    std::size_t runUntilIdle();
    // Moves time forward by `by`, running each item at its due time.
    void advance(Duration by);
    // Runs until nothing is scheduled, moving time to each item's due time; stops after `limit`
    // of virtual time so that repeating timers cannot run forever.
    void runAll(Duration limit = std::chrono::hours(1));
    // Items scheduled and not cancelled.
    std::size_t pendingCount() const;
    // Blocks (real time) until some thread posts work, or the timeout passes; then runs what is
    // due. For hand-backs from real background threads.
    bool waitForPost(std::chrono::milliseconds timeout);

    // A clock that reads this queue's virtual time; calendar time starts at setWallTime().
    Clock& clock();
    void setWallTime(WallTime at);

private:
    struct Item {
        MonoTime due;
        std::uint64_t sequence;
        std::shared_ptr<TimerState> state;
        std::function<void()> work;
        Duration interval{0};
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    class VirtualClock final : public Clock {
    public:
        explicit VirtualClock(const VirtualMainQueue& queue) : queue_(queue) {}
        MonoTime now() const override { return queue_.now(); }
        WallTime wallNow() const override;

    private:
        const VirtualMainQueue& queue_;
    };

    TimerHandle schedule(MonoTime due, Duration interval, std::function<void()> work);
    // Pops the next item due at or before `limit`, or returns false.
    bool popDue(MonoTime limit, Item& out);
    void run(Item item);

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::priority_queue<Item, std::vector<Item>, Later> items_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t postCount_ = 0;
    MonoTime now_;
    MonoTime origin_;
    WallTime wallOrigin_;
    std::thread::id mainThread_;
    VirtualClock clock_;
};

}  // namespace tralune
