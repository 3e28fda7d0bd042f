// Black-box tests: the `tralune` executable against an in-process stand-in provider.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "StandinServer.h"

extern char** environ;

namespace {

using tralune::standin::Reply;
using tralune::standin::StandinServer;

struct Process {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<nlohmann::json> jsonLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() /
                ("tralune-cli-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(home_);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    Process spawn(const std::vector<std::string>& args, const std::string& input = {}) {
        std::vector<std::string> env = {
            "TRALUNE_API_URL=" + server.baseURL(), "XDG_CONFIG_HOME=" + (home_ / "config").string(),
            "XDG_DATA_HOME=" + (home_ / "data").string(), "HOME=" + home_.string(), "LANG=C.UTF-8"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argvStrings = {TRALUNE_EXECUTABLE};
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvStrings) argv.push_back(a.data());
        argv.push_back(nullptr);

        int in[2], out[2], err[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        EXPECT_EQ(::pipe(err), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        Process p;
        EXPECT_EQ(posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        if (!input.empty()) {
            EXPECT_EQ(::write(in[1], input.data(), input.size()), ssize_t(input.size()));
        }
        ::close(in[1]);
        p.out = out[0];
        p.err = err[0];
        return p;
    }

    // Reads both outputs to their end and waits for the exit.
    Outcome finish(Process p) {
        Outcome run;
        pollfd fds[2] = {{p.out, POLLIN, 0}, {p.err, POLLIN, 0}};
        int open = 2;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (open > 0 && std::chrono::steady_clock::now() < until) {
            if (::poll(fds, 2, 200) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    ::close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                } else {
                    (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
                }
            }
        }
        if (open > 0) ::kill(p.pid, SIGKILL);
        int status = 0;
        ::waitpid(p.pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    Outcome tralune(const std::vector<std::string>& args, const std::string& input = {}) {
        return finish(spawn(args, input));
    }

    StandinServer server;
    std::vector<std::string> extraEnv = {"OPENAI_API_KEY=sk-cli"};

private:
    std::filesystem::path home_;
};

TEST_F(CommandLine, TranslateJsonStreamsEveryEventAndEndsWithDone) {
    server.enqueue(Reply::text({"Bon", "jour"}));
    const Outcome run = tralune({"translate", "--json", "--to", "fr", "--provider", "openai",
                                 "--model", "gpt-test", "Hello"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.jsonLines(), (std::vector<nlohmann::json>{
                                   {{"delta", "Bon"}}, {{"delta", "jour"}}, {{"done", true}}}));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.path, "/v1/responses");
    EXPECT_EQ(request.header("authorization"), "Bearer sk-cli");
    EXPECT_EQ(request.json()["model"], "gpt-test");
    EXPECT_EQ(request.json()["input"], "Hello");
    EXPECT_EQ(request.json()["reasoning"]["effort"], "none") << "thinking is off by default";
}

TEST_F(CommandLine, StoredSettingsChooseProviderModelAndTarget) {
    tralune({"defaults", "write", "targets", "-array", "en", "fr"});
    tralune({"defaults", "write", "provider", "-string", "openai"});
    tralune({"defaults", "write", "models", "-dict", "openai", "gpt-stored"});
    tralune({"defaults", "write", "thinking", "-bool", "true"});
    server.enqueue(Reply::text({"Bonjour"}));
    server.enqueue(Reply::text({"Hello"}));
    EXPECT_EQ(tralune({"translate",
                       "Good morning, how are you doing today? I hope that the "
                       "weather is nice where you are."})
                  .status,
              0);
    EXPECT_EQ(tralune({"translate",
                       "Bonjour tout le monde, comment allez-vous aujourd'hui ? "
                       "J'espère que le temps est agréable chez vous."})
                  .status,
              0);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/v1/responses");
    EXPECT_EQ(requests[0].json()["model"], "gpt-stored");
    EXPECT_FALSE(requests[0].json().contains("reasoning"));
    const auto instructions = [&](int i) {
        return requests[i].json()["instructions"].get<std::string>();
    };
    EXPECT_NE(instructions(0).find("into French (fr)."), std::string::npos);
    EXPECT_NE(instructions(1).find("into English (en)."), std::string::npos);
}

TEST_F(CommandLine, TranslateReadsStandardInputAndPrintsPlainText) {
    server.enqueue(Reply::text({"Hallo", " Welt"}));
    const Outcome run = tralune(
        {"translate", "--to", "de", "--provider", "openai", "--thinking", "on"}, "Hello world\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Hallo Welt\n");
    EXPECT_EQ(server.requests().at(0).json()["input"], "Hello world");
    EXPECT_FALSE(server.requests().at(0).json().contains("reasoning"));
}

TEST_F(CommandLine, TranslateAnImageSendsTheTranscriptionToStandardError) {
    const auto image = std::filesystem::temp_directory_path() / "tralune-cli-image.jpg";
    {
        std::FILE* f = std::fopen(image.c_str(), "wb");
        std::fputs("\xFF\xD8\xFF\xD9", f);
        std::fclose(f);
    }
    server.enqueue(Reply::text({"Hello\n@@TRALUNE_TRANSLATION@@\n", "Bonjour"}));
    const Outcome run =
        tralune({"translate", "--to", "fr", "--provider", "openai", "--image", image});
    std::filesystem::remove(image);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Bonjour\n");
    EXPECT_EQ(run.err, "Hello\n");
}

TEST_F(CommandLine, TranslationErrorsExitWithOne) {
    server.enqueue(Reply::body(401, "text/plain", ""));
    const Outcome run = tralune({"translate", "--json", "--to", "fr", "--provider", "openai", "x"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.jsonLines(), (std::vector<nlohmann::json>{
                                   {{"error",
                                     {{"kind", "unauthorized"},
                                      {"message", "The OpenAI API key is invalid or expired"}}}}}));
    EXPECT_EQ(run.err, "The OpenAI API key is invalid or expired\n");

    const Outcome missing = tralune({"translate", "--to", "fr", "--provider", "deepseek", "x"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "No API key for DeepSeek yet\n");
}

TEST_F(CommandLine, UsageErrorsExitWithTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"translate", "--to", "xx", "hi"},
             {"translate", "--provider", "bing", "hi"},
             {"translate", "--thinking", "maybe", "hi"},
             {"translate", "--to"},
             {"translate", "--to", "fr"},
             {"translate", "--image", "/nonexistent.jpg", "--to", "fr"},
             {"verify", "--provider"},
         }) {
        const Outcome run = tralune(args);
        EXPECT_EQ(run.status, 2) << args.at(1);
        EXPECT_NE(run.err.find("usage: tralune"), std::string::npos) << args.at(1);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CommandLine, TheDemoOptionsAreCheckedBeforeAnyWindowOpens) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--demo", "--screenshots"},
             {"--screenshots", "/tmp/pictures"},
         }) {
        const Outcome run = tralune(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("--screenshots"), std::string::npos) << run.err;
    }
    // No display in this environment: the demo says so instead of failing somewhere inside.
    const Outcome demo = tralune({"--demo"});
    EXPECT_EQ(demo.status, 1);
    EXPECT_NE(demo.err.find("no display found"), std::string::npos) << demo.err;
}

TEST_F(CommandLine, TheFirstPieceIsShownWhileTheRestIsStillComing) {
    server.enqueue(std::move(Reply::events().delta("Bon").stall()));
    Process p = spawn({"translate", "--json", "--to", "fr", "--provider", "openai", "x"});
    std::string line;
    pollfd fd{p.out, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        if (::poll(&fd, 1, 100) > 0) {
            char buffer[256];
            const ssize_t n = ::read(p.out, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
    }
    EXPECT_EQ(line, "{\"delta\":\"Bon\"}\n");
    ::kill(p.pid, SIGTERM);
    finish(p);
    EXPECT_TRUE(server.waitForAbandoned(1, std::chrono::seconds(5)));
}

TEST_F(CommandLine, VerifyPrintsConnectedOrTheProblem) {
    server.enqueue(Reply::text({"OK"}));
    const Outcome ok = tralune({"verify", "--provider", "openai", "--model", "gpt-test"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, "Connected\n");
    EXPECT_EQ(server.requests().at(0).json()["input"], "Reply with OK.");

    server.enqueue(Reply::errorBody(404, "The model `nope` does not exist", "invalid_request_error",
                                    "model_not_found"));
    const Outcome bad = tralune({"verify", "--provider", "openai", "--model", "nope"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "The model `nope` does not exist\n");
}

}  // namespace
