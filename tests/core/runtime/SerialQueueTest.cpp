#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "core/runtime/SerialQueue.h"
#include "core/runtime/VirtualMainQueue.h"

namespace tralune {
namespace {

TEST(ThreadSerialQueue, RunsWorkInOrderOffTheMainThreadAndHandsResultsBack) {
    VirtualMainQueue main;
    std::vector<int> results;
    std::vector<int> order;
    std::mutex orderMutex;
    std::thread::id worker;
    constexpr int kCount = 200;
    {
        ThreadSerialQueue queue("tralune.capture");
        for (int i = 0; i < kCount; ++i) {
            runThenHandBack(
                queue, main,
                [&, i] {
                    std::lock_guard lock(orderMutex);
                    EXPECT_FALSE(main.isMainThread());
                    if (i == 0) worker = std::this_thread::get_id();
                    EXPECT_EQ(std::this_thread::get_id(), worker) << "one worker thread";
                    order.push_back(i);
                    return i * 2;
                },
                [&](int r) {
                    EXPECT_TRUE(main.isMainThread());
                    results.push_back(r);
                });
        }
        EXPECT_EQ(queue.label(), "tralune.capture");
    }  // destruction drains the queue
    main.runUntilIdle();
    ASSERT_EQ(results.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(results[i], i * 2);
    }
}

TEST(ThreadSerialQueue, HandBackIsVisibleToAMainQueueWaitingForIt) {
    VirtualMainQueue main;
    ThreadSerialQueue queue("tralune.history");
    bool done = false;
    runThenHandBack(
        queue, main, [] {}, [&] { done = true; });
    while (!done && main.waitForPost(std::chrono::seconds(5))) {
    }
    EXPECT_TRUE(done);
}

TEST(InlineSerialQueue, RunsAtOnceButStillHandsBackLater) {
    VirtualMainQueue main;
    InlineSerialQueue queue;
    std::vector<std::string> steps;
    runThenHandBack(
        queue, main,
        [&] {
            steps.push_back("work");
            return 7;
        },
        [&](int v) { steps.push_back("done " + std::to_string(v)); });
    steps.push_back("returned");
    main.runUntilIdle();
    EXPECT_EQ(steps, (std::vector<std::string>{"work", "returned", "done 7"}));
}

}  // namespace
}  // namespace tralune
