#include <gtest/gtest.h>

#include "core/translation/Keychain.h"
#include "platform/sim/MemorySecretStore.h"

namespace tralune {
namespace {

TEST(KeychainHint, MasksShortKeysAndAbbreviatesLongOnes) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a", "•"},
        {"12345678", "••••••••"},
        {"123456789", "123…6789"},
        {"sk-or-v1-0123456789abcdef0123456789abcdef", "sk-…cdef"},
        {"ключ-1234", "клю…1234"},  // characters, not bytes
        {"e\u0301e\u0301e\u0301abcdef", "e\u0301e\u0301e\u0301…cdef"},
        {"é\u0301", "•"},  // one character with two accents
    };
    for (const auto& [key, hint] : cases) EXPECT_EQ(Keychain::hint(key), hint) << key;
    EXPECT_EQ(Keychain::hint(std::string(40, 'k')).size(), std::string("kkk…kkkk").size());
}

class KeychainTest : public ::testing::Test {
protected:
    sim::MemorySecretStore store;
    Keychain keychain{store};
};

TEST_F(KeychainTest, StoresOneLabelledItemPerProviderWithItsHint) {
    EXPECT_TRUE(keychain.setKey("sk-proj-abcdefghijkl", Provider::openAI));
    EXPECT_TRUE(keychain.setKey("sk-second-key-9876", Provider::openAI));
    EXPECT_TRUE(keychain.setKey("short", Provider::deepSeek));
    EXPECT_EQ(store.count(), 2U);

    const auto item = store.stored("app.tralune.Tralune", "openai");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->first.label, "Tralune · OpenAI API key");
    EXPECT_EQ(item->first.hint, "sk-…9876");
    EXPECT_EQ(item->second, "sk-second-key-9876");

    EXPECT_EQ(keychain.key(Provider::openAI), "sk-second-key-9876");
    EXPECT_FALSE(keychain.key(Provider::openRouter));
    EXPECT_EQ(keychain.savedKeys(),
              (ProviderKeys{{Provider::openAI, "sk-…9876"}, {Provider::deepSeek, "•••••"}}));
}

TEST_F(KeychainTest, EmptyOrNoKeyRemovesTheItem) {
    for (const std::optional<std::string>& none :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        ASSERT_TRUE(keychain.setKey("sk-or-123456789", Provider::openRouter));
        EXPECT_TRUE(keychain.setKey(none, Provider::openRouter));
        EXPECT_FALSE(keychain.key(Provider::openRouter));
        EXPECT_FALSE(keychain.savedKeys().contains(Provider::openRouter));
    }
    EXPECT_TRUE(keychain.removeKey(Provider::openRouter));  // a missing item is no error
}

TEST_F(KeychainTest, AFailedWriteKeepsTheOldKey) {
    ASSERT_TRUE(keychain.setKey("old-key-123456", Provider::openAI));
    store.setFailWrites(true);
    EXPECT_FALSE(keychain.setKey("new-key-654321", Provider::openAI));
    EXPECT_EQ(keychain.key(Provider::openAI), "old-key-123456");
    EXPECT_EQ(keychain.savedKeys().at(Provider::openAI), "old…3456");
    EXPECT_TRUE(keychain.setKey("", Provider::openAI));  // a failed delete is ignored …
    EXPECT_FALSE(keychain.removeKey(Provider::openAI));  // … but removeKey tells
    EXPECT_EQ(keychain.key(Provider::openAI), "old-key-123456");
}

TEST_F(KeychainTest, AnUnreachableStoreReadsAsNoKeys) {
    ASSERT_TRUE(keychain.setKey("sk-kept-1234567", Provider::deepSeek));
    store.setUnreachable(true);
    EXPECT_FALSE(keychain.isStoreAvailable());
    EXPECT_FALSE(keychain.key(Provider::deepSeek));
    EXPECT_TRUE(keychain.savedKeys().empty());
    EXPECT_FALSE(keychain.savedKeysIfReadable());
    EXPECT_FALSE(keychain.setKey("sk-new", Provider::deepSeek));
    store.setUnreachable(false);
    EXPECT_EQ(keychain.key(Provider::deepSeek), "sk-kept-1234567");
}

TEST_F(KeychainTest, SkipsForeignItemsAndNamesItemsWithoutHint) {
    store.store({"app.tralune.Tralune", "anthropic", "other", "abc…wxyz"}, "x");
    store.store({"app.tralune.Tralune", "openrouter", "bare", std::nullopt}, "sk-or-v1");
    store.store({"some.other.app", "openai", "elsewhere", "h"}, "y");
    store.store({"app.tralune.Tralune", "deepseek", "raw", "d"}, std::string("\xff\xfe", 2));
    EXPECT_EQ(keychain.savedKeys(),
              (ProviderKeys{{Provider::openRouter, "••••"}, {Provider::deepSeek, "d"}}));
    EXPECT_FALSE(keychain.key(Provider::openAI));
    EXPECT_FALSE(keychain.key(Provider::deepSeek));  // not UTF-8
    EXPECT_EQ(keychain.key(Provider::openRouter), "sk-or-v1");
}

}  // namespace
}  // namespace tralune
