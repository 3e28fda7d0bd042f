#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime/VirtualMainQueue.h"

namespace tralune {
namespace {

using std::chrono::milliseconds;

TEST(VirtualMainQueue, RunsPostedAndDelayedWorkInTimeThenSchedulingOrder) {
    VirtualMainQueue q;
    std::vector<std::string> ran;
    q.postAfter(milliseconds(20), [&] { ran.push_back("b@20"); });
    q.postAfter(milliseconds(10), [&] { ran.push_back("a@10"); });
    q.postAfter(milliseconds(20), [&] { ran.push_back("c@20"); });
    q.post([&] { ran.push_back("now1"); });
    q.post([&] {
        ran.push_back("now2");
        // Work posted by running work runs in the same drain, after what was queued.
        q.post([&] { ran.push_back("now3"); });
    });

    EXPECT_EQ(q.runUntilIdle(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"now1", "now2", "now3"}));

    q.advance(milliseconds(15));
    EXPECT_EQ(ran.back(), "a@10");
    q.advance(milliseconds(5));
    EXPECT_EQ(ran, (std::vector<std::string>{"now1", "now2", "now3", "a@10", "b@20", "c@20"}));
}

TEST(VirtualMainQueue, TimeMovesOnlyWhenAdvancedAndWorkSeesItsDueTime) {
    VirtualMainQueue q;
    const MonoTime start = q.now();
    std::vector<Duration> seen;
    q.postAfter(milliseconds(300), [&] {
        seen.push_back(q.now() - start);
        q.postAfter(milliseconds(200), [&] { seen.push_back(q.now() - start); });
    });
    q.runUntilIdle();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(q.now(), start);

    q.advance(milliseconds(1000));
    EXPECT_EQ(seen, (std::vector<Duration>{milliseconds(300), milliseconds(500)}));
    EXPECT_EQ(q.now() - start, milliseconds(1000));
}

TEST(VirtualMainQueue, CancelledWorkNeverRuns) {
    VirtualMainQueue q;
    int ran = 0;
    TimerHandle handle = q.postAfter(milliseconds(400), [&] { ++ran; });
    EXPECT_TRUE(handle.isActive());
    q.advance(milliseconds(399));
    handle.cancel();
    EXPECT_FALSE(handle.isActive());
    q.advance(milliseconds(10));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q.pendingCount(), 0u);

    {
        ScopedTimer scoped = q.postAfter(milliseconds(5), [&] { ++ran; });
    }  // dropped: cancelled
    ScopedTimer replaced = q.postAfter(milliseconds(5), [&] { ran += 10; });
    replaced = q.postAfter(milliseconds(5), [&] { ran += 100; });  // the first is cancelled
    q.advance(milliseconds(10));
    EXPECT_EQ(ran, 100);
    EXPECT_FALSE(replaced.isActive());  // fired
}

TEST(VirtualMainQueue, RepeatingTimerFiresEachIntervalUntilCancelledFromWithin) {
    VirtualMainQueue q;
    int ticks = 0;
    TimerHandle handle;
    handle = q.repeating(std::chrono::seconds(3), std::chrono::seconds(1), [&] {
        if (++ticks == 3) handle.cancel();
    });
    q.advance(std::chrono::seconds(2));
    EXPECT_EQ(ticks, 0);
    q.advance(std::chrono::seconds(7));
    EXPECT_EQ(ticks, 3);
    q.runAll();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(q.pendingCount(), 0u);
}

TEST(VirtualMainQueue, RunAllStopsAtItsLimitWithAnEndlessTimer) {
    VirtualMainQueue q;
    int ticks = 0;
    q.repeating(std::chrono::seconds(1), Duration::zero(), [&] { ++ticks; });
    q.runAll(std::chrono::seconds(10));
    EXPECT_EQ(ticks, 10);
}

TEST(VirtualMainQueue, VirtualClockFollowsQueueTime) {
    VirtualMainQueue q;
    const WallTime start = std::chrono::sys_days{std::chrono::year{2026} / 12 / 12};
    q.setWallTime(start);
    q.advance(std::chrono::seconds(90));
    EXPECT_EQ(q.clock().wallNow() - start, std::chrono::seconds(90));
    EXPECT_EQ(q.clock().now(), q.now());
}

}  // namespace
}  // namespace tralune
