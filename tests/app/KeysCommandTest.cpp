#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/KeysCommand.h"
#include "platform/sim/MemorySecretStore.h"

namespace tralune::app {
namespace {

// Runs the command with `input` on standard input; captures both output streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    std::fclose(f);
    return s;
}

class KeysCommandTest : public ::testing::Test {
protected:
    Outcome run(std::vector<std::string> words, const std::string& input = "") {
        std::vector<char*> args;
        for (auto& w : words) args.push_back(w.data());
        std::FILE* in = std::tmpfile();
        std::fputs(input.c_str(), in);
        std::rewind(in);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = runKeysCommand(args, keychain, in, out, err);
        std::fclose(in);
        return {status, contents(out), contents(err)};
    }

    sim::MemorySecretStore store;
    Keychain keychain{store};
};

TEST_F(KeysCommandTest, SetListAndRemove) {
    auto r = run({"set", "openai"}, "  sk-proj-abcdefghijkl9876\n");
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, "Stored the OpenAI API key (sk-…9876).\n");
    EXPECT_EQ(keychain.key(Provider::openAI), "sk-proj-abcdefghijkl9876");
    run({"set", "openrouter"}, "shortkey");

    r = run({"list"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out,
              "openrouter  OpenRouter  ••••••••\n"
              "openai      OpenAI      sk-…9876\n");

    r = run({"remove", "openai"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, "Removed the OpenAI API key.\n");
    EXPECT_FALSE(keychain.key(Provider::openAI));
    EXPECT_EQ(run({"remove", "openai"}).status, kExitOk);  // already gone

    run({"remove", "openrouter"});
    r = run({"list"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, "");
}

TEST_F(KeysCommandTest, RefusesBadInputAndChangesNothing) {
    ASSERT_TRUE(keychain.setKey("kept-key-12345", Provider::deepSeek));
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string errorContains;
    } cases[] = {
        {{"set", "deepseek"}, " \n\t\n", kExitFailure, "no key given"},
        {{"set", "deepseek"}, "", kExitFailure, "no key given"},
        {{"set", "deepseek", "sk-on-the-command-line"}, "", kExitUsage, "standard input"},
        {{"set", "DeepSeek"}, "sk-x", kExitUsage, "unknown provider 'DeepSeek'"},
        {{"remove", "anthropic"}, "", kExitUsage, "unknown provider"},
        {{"set"}, "", kExitUsage, "usage:"},
        {{}, "", kExitUsage, "usage:"},
        {{"list", "extra"}, "", kExitUsage, "usage:"},
        {{"set", "deepseek"}, std::string(70000, 'k'), kExitFailure, "too long"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.errorContains), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(keychain.key(Provider::deepSeek), "kept-key-12345");
}

TEST_F(KeysCommandTest, AnUnreachableStoreIsOneClearLineAndAFailure) {
    store.setUnreachable(true);
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"list"}, {"set", "openai"}, {"remove", "openai"}}) {
        const auto r = run(args, "sk-abcdefghijk");
        EXPECT_EQ(r.status, kExitFailure);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("cannot reach the secret store"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(KeysCommandTest, ALockedStoreKeepsTheOldKeyAndSaysSo) {
    ASSERT_TRUE(keychain.setKey("old-key-123456", Provider::openAI));
    store.setFailWrites(true);
    const auto r = run({"set", "openai"}, "new-key-654321");
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(keychain.key(Provider::openAI), "old-key-123456");
}

}  // namespace
}  // namespace tralune::app
