#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/runtime/AppRelauncher.h"

namespace tralune {
namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "tralune relaunch XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(AppRelauncher, RemembersThisExecutableAndItsArguments) {
    char program[] = "tralune";
    char flag[] = "--verbose";
    char spaced[] = "two words";
    char* argv[] = {program, flag, spaced, nullptr};
    const auto launch = AppRelauncher::currentLaunch(3, argv);
    EXPECT_EQ(fs::path(launch.executable), fs::read_symlink("/proc/self/exe"));
    EXPECT_EQ(launch.arguments, (std::vector<std::string>{"--verbose", "two words"}));
    EXPECT_EQ(AppRelauncher::waitingCommand(launch, 99),
              (std::vector<std::string>{"/bin/sh", "-c", std::string(AppRelauncher::kWaitingScript),
                                        launch.executable, "99", "--verbose", "two words"}));
}

void writeScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script waits for the old process to be gone, then starts the executable again, paths and
// arguments with spaces intact. The script's `sleep` is replaced by one that ends the old
// process, so the wait is seen to happen without any timing in the test.
TEST(AppRelauncher, StartsTheExecutableAgainOnceTheProcessHasExited) {
    ScratchDir dir;
    const fs::path app = dir.path() / "my app";
    const fs::path record = dir.path() / "started with";
    const fs::path waited = dir.path() / "waited";
    writeScript(
        app, "{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
                 record.string() + "'\n");
    fs::create_directory(dir.path() / "bin");
    writeScript(dir.path() / "bin" / "sleep",
                "echo \"$1\" >> '" + waited.string() + "'; kill \"$OLD_PROCESS\"\n");

    const pid_t old = ::fork();
    ASSERT_GE(old, 0);
    if (old == 0) {
        for (;;) ::pause();
    }
    const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", ((dir.path() / "bin").string() + ":" + path).c_str(), 1);
    ::setenv("OLD_PROCESS", std::to_string(old).c_str(), 1);
    const AppRelauncher::Launch launch{app.string(), {"--flag", "two words", ""}};
    const auto waiter = AppRelauncher::startWaiting(launch, old);
    ::setenv("PATH", path.c_str(), 1);
    ::unsetenv("OLD_PROCESS");
    ASSERT_TRUE(waiter);

    int status = 0;
    ASSERT_EQ(::waitpid(old, &status, 0), old);
    EXPECT_TRUE(WIFSIGNALED(status)) << "ended by the waiting loop";
    ASSERT_EQ(::waitpid(static_cast<pid_t>(*waiter), &status, 0), *waiter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(record), app.string() + "\n[--flag]\n[two words]\n[]\n");
    EXPECT_EQ(contents(waited).substr(0, 4), "0.1\n");
}

TEST(AppRelauncher, QuitsEvenWhenTheScriptCannotStart) {
    int terminated = 0;
    AppRelauncher::install(
        {"/nonexistent/tralune", {}}, [&] { ++terminated; }, "/nonexistent/shell");
    AppRelauncher::relaunch();
    EXPECT_EQ(terminated, 1);
    AppRelauncher::install({}, nullptr);
}

}  // namespace
}  // namespace tralune
