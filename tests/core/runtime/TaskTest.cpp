#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/Cancellation.h"
#include "core/runtime/Stream.h"
#include "core/runtime/Task.h"
#include "core/runtime/VirtualMainQueue.h"

namespace tralune {
namespace {

TEST(Cancellation, HandlersRunOnceAndRegistrationsCanBeDropped) {
    CancellationSource source;
    auto token = source.token();
    int first = 0, dropped = 0;
    auto keep = token.onCancel([&] { ++first; });
    {
        auto gone = token.onCancel([&] { ++dropped; });
    }
    EXPECT_FALSE(token.isCancelled());
    source.cancel();
    source.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(dropped, 0);

    int late = 0;
    auto after = token.onCancel([&] { ++late; });  // already cancelled: runs at once
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(CancellationToken().isCancelled());
}

struct Owner {
    Lifetime lifetime;
    std::vector<std::string> log;
};

// A task with two suspension points: a background result, then a delay.
void startTwoStepTask(Task& task, Owner& owner, InlineSerialQueue& queue, VirtualMainQueue& main) {
    task.await(
        queue, main, owner.lifetime, [] { return std::string("result"); },
        [&owner, &main, task](std::string r) {
            owner.log.push_back("resumed with " + r);
            main.postAfter(std::chrono::milliseconds(50), task.resume(owner.lifetime, [&owner] {
                owner.log.push_back("finished");
            }));
        });
}

TEST(Task, ResumesOnTheMainQueueAfterEachSuspension) {
    VirtualMainQueue main;
    InlineSerialQueue queue;
    Owner owner;
    Task task;
    startTwoStepTask(task, owner, queue, main);
    EXPECT_TRUE(owner.log.empty()) << "the hand-back never runs inside the call";
    main.runUntilIdle();
    EXPECT_EQ(owner.log, std::vector<std::string>{"resumed with result"});
    main.advance(std::chrono::milliseconds(50));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"resumed with result", "finished"}));
}

TEST(Task, CancellationAtEitherSuspensionPointStopsTheRest) {
    for (int cancelAt : {0, 1}) {
        VirtualMainQueue main;
        InlineSerialQueue queue;
        Owner owner;
        Task task;
        startTwoStepTask(task, owner, queue, main);
        if (cancelAt == 1) main.runUntilIdle();
        task.cancel();
        main.runAll();
        EXPECT_EQ(owner.log.size(), static_cast<std::size_t>(cancelAt))
            << "cancelled at " << cancelAt;
    }
}

TEST(Task, ContinuationsDoNothingOnceTheOwnerIsGone) {
    VirtualMainQueue main;
    InlineSerialQueue queue;
    Task task;
    bool ran = false;
    {
        Owner owner;
        task.await(
            queue, main, owner.lifetime, [] { return 1; }, [&](int) { ran = true; });
    }
    main.runAll();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(task.isCancelled());
}

TEST(Stream, DeliversInOrderOnTheMainQueueThenEnds) {
    VirtualMainQueue main;
    auto [stream, writer] = makeStream<std::string, std::string>(main);
    std::vector<std::string> got;
    std::optional<std::optional<std::string>> ended;
    stream.read([&](std::string s) { got.push_back(s); },
                [&](std::optional<std::string> error) { ended = error; });
    writer.yield("a");
    writer.yield("b");
    writer.finish("boom");
    writer.yield("after finish");
    EXPECT_TRUE(got.empty());
    main.runUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, std::optional<std::string>("boom"));
}

TEST(Stream, AbandoningStopsTheProducerAndDropsQueuedElements) {
    VirtualMainQueue main;
    auto [stream, writer] = makeStream<int, std::string>(main);
    int terminated = 0;
    writer.onTermination([&] { ++terminated; });
    std::vector<int> got;
    bool ended = false;
    stream.read([&](int v) { got.push_back(v); }, [&](auto) { ended = true; });
    writer.yield(1);
    main.runUntilIdle();
    writer.yield(2);  // queued, then the reader goes away
    stream.cancel();
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(writer.isClosed());
    writer.yield(3);
    writer.finish();
    main.runAll();
    EXPECT_EQ(got, std::vector<int>{1});
    EXPECT_FALSE(ended);
    EXPECT_EQ(terminated, 1);
}

}  // namespace
}  // namespace tralune
