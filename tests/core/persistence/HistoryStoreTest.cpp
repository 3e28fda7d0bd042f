#include <gtest/gtest.h>

#include <thread>

#include "HistoryTestSupport.h"
#include "core/persistence/HistoryStore.h"
#include "core/runtime/VirtualMainQueue.h"

namespace tralune {
namespace {

using testing_support::HistoryTempDir;
using testing_support::makeRecord;

TEST(HistoryStore, HandsEveryResultBackOnTheMainQueue) {
    HistoryTempDir dir;
    VirtualMainQueue main;
    HistoryStore store(dir.path(), main, std::make_unique<InlineSerialQueue>());
    EXPECT_EQ(store.file(), dir.path() / "history.jsonl");
    EXPECT_EQ(store.thumbnails(), dir.path() / "Thumbnails");

    const auto r = makeRecord("Hello");
    std::vector<std::string> events;
    store.append(r, [&] { events.push_back("appended"); });
    store.cached("Hello", "fr", [&](std::optional<HistoryRecord> found) {
        EXPECT_EQ(found, r);
        events.push_back("cached");
    });
    store.readRecords([&](std::vector<HistoryRecord> all) {
        EXPECT_EQ(all, std::vector<HistoryRecord>{r});
        events.push_back("read");
    });
    store.deleteRecords({r.id});
    store.reinsert({r});
    store.clear([&] { events.push_back("cleared"); });
    store.cached("Hello", "fr", [&](std::optional<HistoryRecord> found) {
        EXPECT_FALSE(found);
        events.push_back("gone");
    });
    EXPECT_TRUE(events.empty()) << "callers are answered later, on the main queue";
    main.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"appended", "cached", "read", "cleared", "gone"}));
}

TEST(HistoryStore, RunsFileWorkOnItsOwnThreadInOrder) {
    HistoryTempDir dir;
    VirtualMainQueue main;
    HistoryStore store(dir.path(), main);
    std::vector<int> order;
    for (int i = 0; i < 20; ++i) {
        store.append(makeRecord("text " + std::to_string(i)), [&, i] {
            EXPECT_TRUE(main.isMainThread());
            order.push_back(i);
        });
    }
    std::optional<HistoryRecord> found;
    bool answered = false;
    store.cached("text 19", "fr", [&](std::optional<HistoryRecord> r) {
        found = std::move(r);
        answered = true;
    });
    while (!answered && main.waitForPost(std::chrono::seconds(10))) {
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(order.size(), 20u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, "text 19");
}

TEST(HistoryStore, SavesThumbnailsInsideItsFolderOnly) {
    HistoryTempDir dir;
    VirtualMainQueue main;
    HistoryStore store(dir.path(), main, std::make_unique<InlineSerialQueue>());
    std::optional<std::string> name;
    store.writeThumbnail("jpeg", [&](std::optional<std::string> n) { name = std::move(n); });
    main.runUntilIdle();
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->ends_with(".jpg"));
    EXPECT_TRUE(Uuid::parse(name->substr(0, 36)));
    EXPECT_EQ(store.thumbnailPath(*name), store.thumbnails() / *name);
    for (const char* bad : {"", "..", "../history.jsonl", "a/b.jpg"}) {
        EXPECT_FALSE(store.thumbnailPath(bad)) << bad;
    }
}

TEST(HistoryStore, TheSharedStoreIsTheInstalledOne) {
    HistoryStore::installShared(nullptr);
    EXPECT_THROW(HistoryStore::shared(), std::logic_error);
    HistoryTempDir dir;
    VirtualMainQueue main;
    auto store =
        std::make_unique<HistoryStore>(dir.path(), main, std::make_unique<InlineSerialQueue>());
    auto* raw = store.get();
    HistoryStore::installShared(std::move(store));
    EXPECT_EQ(&HistoryStore::shared(), raw);
    HistoryStore::installShared(nullptr);
}

}  // namespace
}  // namespace tralune
