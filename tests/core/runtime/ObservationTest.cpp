#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime/NotificationCenter.h"
#include "core/runtime/Property.h"

namespace tralune {
namespace {

TEST(Property, NotifiesOnlyWhenTheValueChanges) {
    Property<std::string> phase("loading");
    std::vector<std::string> seen;
    auto connection = phase.observe([&](const std::string& v) {
        // The new value is in place when observers hear of it.
        EXPECT_EQ(phase.get(), v);
        seen.push_back(v);
    });
    EXPECT_FALSE(phase.set("loading"));
    EXPECT_TRUE(phase.set("streaming"));
    phase = "streaming";
    phase = "done";
    EXPECT_EQ(seen, (std::vector<std::string>{"streaming", "done"}));

    connection.disconnect();
    phase = "failed";
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(phase(), "failed");
}

TEST(Signal, ObserversMayDisconnectThemselvesAndOthersWhileNotified) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Connection second;
    Connection first = signal.connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        first.disconnect();
        second.disconnect();
    });
    second = signal.connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.connect([&](int v) {
        calls.push_back("third " + std::to_string(v));
        signal.connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    signal.emit(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
    calls.clear();
    signal.emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "late 2"}));
}

TEST(Signal, ScopedConnectionDisconnectsWithItsOwner) {
    Signal<> signal;
    int count = 0;
    {
        ScopedConnection scoped = signal.connect([&] { ++count; });
        signal.emit();
    }
    signal.emit();
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(signal.empty());
}

TEST(NotificationCenter, DeliversByNameWithTheObject) {
    NotificationCenter center;
    std::vector<std::string> got;
    auto fired = center.observe("TraluneShortcutFired", [&](const Notification& n) {
        got.push_back(n.name + ":" + std::any_cast<std::string>(n.object));
    });
    auto translated = center.observe("TraluneDidTranslate", [&](const Notification& n) {
        got.push_back(n.name + (n.object.has_value() ? ":object" : ":none"));
    });
    center.post("TraluneShortcutFired", std::string("translate"));
    center.post("TraluneDidTranslate");
    center.post("Unobserved");
    fired.disconnect();
    center.post("TraluneShortcutFired", std::string("screenshot"));
    EXPECT_EQ(got, (std::vector<std::string>{"TraluneShortcutFired:translate",
                                             "TraluneDidTranslate:none"}));
}

}  // namespace
}  // namespace tralune
