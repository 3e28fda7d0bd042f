#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/runtime/VirtualMainQueue.h"
#include "core/translation/EnvironmentDetector.h"
#include "platform/sim/ScriptedLoginShell.h"

namespace tralune {
namespace {

using namespace std::string_literals;

EnvironmentDetector::Lookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

std::string shellOutput(const std::string& router, const std::string& openAI,
                        const std::string& deepSeek) {
    return "__TRALUNE_ENV__\n" + router + '\0' + openAI + '\0' + deepSeek + '\0';
}

class EnvironmentDetectorTest : public ::testing::Test {
protected:
    ProviderKeys detect(std::map<std::string, std::string> env) {
        EnvironmentDetector detector(shell, background, main, environment(std::move(env)));
        std::optional<ProviderKeys> result;
        detector.detect([&](ProviderKeys keys) {
            EXPECT_TRUE(main.isMainThread());
            result = std::move(keys);
        });
        EXPECT_FALSE(result) << "the result must come back later, on the main queue";
        main.runUntilIdle();
        EXPECT_TRUE(result);
        return result.value_or(ProviderKeys{});
    }

    VirtualMainQueue main;
    InlineSerialQueue background;
    sim::ScriptedLoginShell shell;
};

TEST_F(EnvironmentDetectorTest, AllThreeInTheProcessEnvironmentSkipTheShell) {
    shell.setOutput(shellOutput("shell-r", "shell-o", "shell-d"));
    const auto keys = detect({{"OPENROUTER_API_KEY", " r-key\n"},
                              {"OPENAI_API_KEY", "o-key"},
                              {"DEEPSEEK_API_KEY", "d"}});
    EXPECT_EQ(keys, (ProviderKeys{{Provider::openRouter, "r-key"},
                                  {Provider::openAI, "o-key"},
                                  {Provider::deepSeek, "d"}}));
    EXPECT_TRUE(shell.commands().empty());
}

TEST_F(EnvironmentDetectorTest, TheShellFillsInWhatTheEnvironmentLacksAndNeverOverrides) {
    shell.setOutput("Welcome back!\n" + shellOutput("shell-r", "shell-o", ""));
    const auto keys = detect({{"OPENROUTER_API_KEY", "env-r"}, {"OPENAI_API_KEY", " \t\n"}});
    EXPECT_EQ(keys, (ProviderKeys{{Provider::openRouter, "env-r"}, {Provider::openAI, "shell-o"}}));
    ASSERT_EQ(shell.commands().size(), 1U);
    EXPECT_EQ(shell.commands()[0],
              "printf '%s\\n' '__TRALUNE_ENV__'; printf '%s\\0' \"${OPENROUTER_API_KEY-}\" "
              "\"${OPENAI_API_KEY-}\" \"${DEEPSEEK_API_KEY-}\"");
}

TEST_F(EnvironmentDetectorTest, AShellThatCannotStartGivesTheEnvironmentsKeysOnly) {
    shell.setOutput(std::nullopt);
    EXPECT_EQ(detect({{"DEEPSEEK_API_KEY", "d"}}), (ProviderKeys{{Provider::deepSeek, "d"}}));
    EXPECT_EQ(detect({}), ProviderKeys{});
}

TEST(EnvironmentDetectorParsing, ReadsTheValuesAfterTheMarker) {
    const struct {
        std::string output;
        ProviderKeys keys;
    } cases[] = {
        {shellOutput("r", "o", "d"),
         {{Provider::openRouter, "r"}, {Provider::openAI, "o"}, {Provider::deepSeek, "d"}}},
        {"motd\n\0noise\n"s + shellOutput("", "o", ""), {{Provider::openAI, "o"}}},
        {shellOutput("\n line one\nline two \n", "", ""),
         {{Provider::openRouter, "line one\nline two"}}},
        {shellOutput("", "", "d") + "extra\0pieces\0"s, {{Provider::deepSeek, "d"}}},
        {"__TRALUNE_ENV__\nr\0o"s, {{Provider::openRouter, "r"}, {Provider::openAI, "o"}}},
        {"__TRALUNE_ENV__\n", {}},
        {"__TRALUNE_ENV__ r\0o\0d\0"s, {}},  // no line break after the marker
        {"r\0o\0d\0"s, {}},                  // no marker
        {"", {}},
        {shellOutput("r\xff", "o", "d"), {}},  // not UTF-8
        {"__TRALUNE_ENV__\n__TRALUNE_ENV__\nr\0"s, {{Provider::openRouter, "__TRALUNE_ENV__\nr"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnvironmentDetector::parseShellOutput(c.output), c.keys) << c.output;
    }
}

}  // namespace
}  // namespace tralune
