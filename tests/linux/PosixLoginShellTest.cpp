#include <gtest/gtest.h>
#include <pwd.h>

#include <fstream>
#include <map>

#include "Processes.h"
#include "core/runtime/SerialQueue.h"
#include "core/runtime/VirtualMainQueue.h"
#include "core/translation/EnvironmentDetector.h"
#include "platform/linux/PosixLoginShell.h"

namespace tralune::linux_desktop {
namespace {

// Real shells: each test writes a small script that stands in for the user's login shell. The
// script gets "-i -l -c COMMAND", so "$4" is the command.
class PosixLoginShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tralune::testing::makeTempDir("tralune-shell-");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        EXPECT_TRUE(tralune::testing::noneRemain(dir.string(), std::chrono::seconds(2)))
            << "a shell process was left behind";
        std::filesystem::remove_all(dir);
    }

    std::string script(const std::string& name, const std::string& body, bool executable = true) {
        const auto path = dir / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
        return path.string();
    }

    static PosixLoginShell::Lookup shellIs(std::optional<std::string> shell) {
        return [shell](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "SHELL") return shell;
            return std::nullopt;
        };
    }

    // Runs the detector for real: the shell on a worker thread, the result on the main queue.
    ProviderKeys detect(const std::string& shellPath, std::map<std::string, std::string> env) {
        PosixLoginShell shell(shellIs(shellPath));
        ThreadSerialQueue background("tralune.environment");
        VirtualMainQueue main;
        EnvironmentDetector detector(shell, background, main,
                                     [&env](std::string_view name) -> std::optional<std::string> {
                                         auto it = env.find(std::string(name));
                                         if (it == env.end()) return std::nullopt;
                                         return it->second;
                                     });
        std::optional<ProviderKeys> result;
        detector.detect([&](ProviderKeys keys) { result = std::move(keys); });
        for (int i = 0; i < 100 && !result; ++i) main.waitForPost(std::chrono::milliseconds(100));
        EXPECT_TRUE(result) << "detect() did not come back";
        return result.value_or(ProviderKeys{});
    }

    std::filesystem::path dir;
};

TEST_F(PosixLoginShellTest, NoiseBeforeTheMarkerIsIgnored) {
    const auto shell = script("noisy", R"(echo "Welcome to the machine"
printf 'junk\000__TRALUNE_ENV__ not quite\n'
export OPENAI_API_KEY=" sk-from-shell "
export OPENROUTER_API_KEY="shell-loses"
exec /bin/sh -c "$4")");
    EXPECT_EQ(
        detect(shell, {{"OPENROUTER_API_KEY", "env-wins"}}),
        (ProviderKeys{{Provider::openRouter, "env-wins"}, {Provider::openAI, "sk-from-shell"}}));
}

TEST_F(PosixLoginShellTest, AShellThatIgnoresTerminationAndNeverReturnsIsCutOff) {
    const auto shell = script("hangs", R"(trap '' TERM HUP INT
echo "loading…"
while :; do sleep 1; done)");
    EXPECT_EQ(detect(shell, {{"DEEPSEEK_API_KEY", "env-key"}}),
              (ProviderKeys{{Provider::deepSeek, "env-key"}}));
}

TEST_F(PosixLoginShellTest, ABackgroundJobHoldingTheOutputDoesNotHoldTheRead) {
    const auto shell = script("background", R"(sh -c 'trap "" TERM; sleep 29.713; :' &
export DEEPSEEK_API_KEY=bg-key
exec /bin/sh -c "$4")");
    EXPECT_EQ(detect(shell, {}), (ProviderKeys{{Provider::deepSeek, "bg-key"}}));
    EXPECT_TRUE(tralune::testing::noneRemain("29.713", std::chrono::seconds(2)));
}

TEST_F(PosixLoginShellTest, LineBreaksInsideAValueAreKept) {
    const auto shell = script("multiline", R"(export OPENROUTER_API_KEY='
  first line
second line
'
exec /bin/sh -c "$4")");
    EXPECT_EQ(detect(shell, {}), (ProviderKeys{{Provider::openRouter, "first line\nsecond line"}}));
}

TEST_F(PosixLoginShellTest, AShellThatCannotStartGivesNothing) {
    const auto notExecutable = script("plain", "exec /bin/sh -c \"$4\"", false);
    PosixLoginShell shell(shellIs(notExecutable));
    EXPECT_FALSE(shell.run(EnvironmentDetector::shellCommand()));
    EXPECT_EQ(detect(notExecutable, {{"OPENAI_API_KEY", "o"}}),
              (ProviderKeys{{Provider::openAI, "o"}}));
    EXPECT_FALSE(PosixLoginShell(shellIs((dir / "missing").string())).run("true"));
}

TEST_F(PosixLoginShellTest, RunsTheExactCommandAndReturnsItsOutput) {
    const auto shell = script("plain", R"(export OPENAI_API_KEY=o
exec /bin/sh -c "$4")");
    const auto output = PosixLoginShell(shellIs(shell)).run(EnvironmentDetector::shellCommand());
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, std::string("__TRALUNE_ENV__\n\0o\0\0", 20));
}

TEST(PosixLoginShell, WithoutShellUsesThePasswordDatabaseThenBinSh) {
    const passwd* user = getpwuid(getuid());
    const std::string expected =
        user && user->pw_shell && *user->pw_shell ? user->pw_shell : "/bin/sh";
    for (const std::optional<std::string>& unset :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        PosixLoginShell shell([&](const char*) { return unset; });
        EXPECT_EQ(shell.shellPath(), expected);
    }
    EXPECT_EQ(PosixLoginShell([](const char*) {
                  return std::optional<std::string>("/bin/zsh");
              }).shellPath(),
              "/bin/zsh");
}

}  // namespace
}  // namespace tralune::linux_desktop
