#include <gtest/gtest.h>

#include "core/persistence/UserDefaults.h"
#include "platform/sim/MemoryDefaults.h"

namespace tralune {
namespace {

TEST(MemoryDefaults, SavesEveryChangeAndKeepsValuesInMemoryWhenSavingFails) {
    auto storage = std::make_unique<sim::MemoryDefaults>(DefaultsDomain{{"onboarded", true}});
    auto* sim = storage.get();
    UserDefaults defaults(std::move(storage));
    EXPECT_TRUE(defaults.boolean("onboarded"));

    defaults.set("fontSize", std::int64_t{16});
    EXPECT_EQ(sim->saveCount(), 1);
    EXPECT_EQ(sim->saved().at("fontSize"), DefaultsValue(std::int64_t{16}));

    sim->setFailSaves(true);
    defaults.set("fontSize", std::int64_t{18});
    EXPECT_EQ(defaults.integer("fontSize"), 18);
    EXPECT_EQ(sim->saved().at("fontSize"), DefaultsValue(std::int64_t{16}));
    sim->setFailSaves(false);
    defaults.remove("onboarded");
    EXPECT_EQ(sim->saved(), (DefaultsDomain{{"fontSize", std::int64_t{18}}}));
}

}  // namespace
}  // namespace tralune
