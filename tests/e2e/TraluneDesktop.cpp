#include "TraluneDesktop.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tralune::e2e {

using namespace std::chrono_literals;

namespace {
constexpr const char* kKey = "sk-e2e-test-key-0001";

std::filesystem::path logRoot() {
    return TRALUNE_E2E_LOGS;
}

// "x,y wxh" as Tralune logs rectangles (bottom-left origin) to a top-left-origin rectangle.
std::optional<ScreenRect> parseLoggedRect(const std::string& text, int screenHeight) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d,%d %dx%d", &x, &y, &w, &h) != 4) return std::nullopt;
    return ScreenRect{x, screenHeight - (y + h), w, h};
}
}  // namespace

std::string TraluneDesktop::testName() const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

void TraluneDesktop::SetUp() {
    if (const auto missing = DesktopSession::missingPrograms(); !missing.empty()) {
        std::string list;
        for (const auto& m : missing) list += " " + m;
        GTEST_SKIP() << "end-to-end tests need these programs, not installed:" << list
                     << " (scripts/install-deps installs them)";
    }
    SessionOptions options;
    options.logDirectory = logRoot() / testName();
    // Leaving optional parts out tells their share in a problem from Tralune's:
    // TRALUNE_E2E_WITHOUT=openbox,xcompmgr,trayer.
    if (const char* without = std::getenv("TRALUNE_E2E_WITHOUT")) {
        const std::string parts = without;
        options.windowManager = parts.find("openbox") == std::string::npos;
        options.compositor = parts.find("xcompmgr") == std::string::npos;
        options.tray = parts.find("trayer") == std::string::npos;
    }
    std::error_code error;
    std::filesystem::remove_all(options.logDirectory, error);
    session_ = std::make_unique<DesktopSession>(options);
    ASSERT_TRUE(session_->start()) << session_->problem();
    x_ = std::make_unique<XClient>(session_->display());
    ASSERT_TRUE(x_->isOpen());

    standin_ = std::make_unique<standin::StandinServer>();
    standin_->setFallback([](const standin::RecordedRequest& r) {
        return standin::demoReply(r, std::chrono::milliseconds(5));
    });
    configure();
    if (HasFatalFailure()) return;
    startTralune();
}

void TraluneDesktop::configure() {
    const std::string tralune = TRALUNE_EXECUTABLE;
    std::string output;
    ASSERT_EQ(session_->run({tralune, "keys", "set", "openai"}, std::string(kKey), &output), 0)
        << output;
    const std::vector<std::vector<std::string>> writes = {
        {"onboarded", "-bool", "true"},
        {"provider", "-string", "openai"},
        {"targets", "-array", "fr", "de"},
    };
    for (const auto& w : writes) {
        std::vector<std::string> argv{tralune, "defaults", "write"};
        argv.insert(argv.end(), w.begin(), w.end());
        ASSERT_EQ(session_->run(argv, std::nullopt, &output), 0) << w.front() << ": " << output;
    }
}

void TraluneDesktop::startTralune() {
    const Child child = session_->spawnWithOutput(
        {TRALUNE_EXECUTABLE},
        {"TRALUNE_API_URL=" + standin_->baseURL(), "TRALUNE_LOG_STDERR=1", "TRALUNE_DEBUG=1"});
    ASSERT_GT(child.pid, 0);
    traluneProcess_ = child.pid;
    tralune_ = std::make_unique<LineLog>(child.out, session_->logDirectory() / "tralune.log");
    ASSERT_TRUE(tralune_->waitFor("Tralune started", 0, 15s))
        << "Tralune did not start; see " << (session_->logDirectory() / "tralune.log");
    if (tralune_->waitFor("gestures are off", 0, 0ms)) {
        GTEST_SKIP() << "Tralune cannot watch the input in this session (no X11 input adapter "
                        "in its desktop backends)";
    }
}

void TraluneDesktop::TearDown() {
    if (!session_) return;
    if (HasFailure() && x_) screenshot("failure");
    apps_.clear();
    x_.reset();
    session_->stop();
    tralune_.reset();
    EXPECT_TRUE(session_->runningProcesses().empty()) << "processes left behind";
    session_.reset();
    standin_.reset();
}

TestApp& TraluneDesktop::startApp(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{program, "--at", "40,40", "--print-geometry"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto app = std::make_unique<TestApp>();
    const Child child = session_->spawnWithOutput(argv);
    app->pid = child.pid;
    const auto name = std::filesystem::path(program).filename().string();
    app->output = std::make_unique<LineLog>(child.out, session_->logDirectory() / (name + ".log"));
    TestApp& ref = *app;
    apps_.push_back(std::move(app));
    if (child.pid <= 0 || !ref.output->waitFor("ready", 0, 15s)) {
        ADD_FAILURE() << name << " did not start";
        return ref;
    }
    // As on a desktop, where applications have long been running when one points at them.
    EXPECT_TRUE(session_->waitForAccessibleApplication(ref.pid, 10s))
        << name << " did not appear in the accessibility registry";
    for (int n = 1;; ++n) {
        const auto line = ref.output->waitFor("paragraph " + std::to_string(n) + " ", 0, 2s);
        if (!line) break;
        int number = 0;
        ScreenRect r;
        if (std::sscanf(line->text.c_str(), "paragraph %d %d %d %d %d", &number, &r.x, &r.y,
                        &r.width, &r.height) == 5) {
            ref.paragraphs.push_back(r);
        }
        if (n == 3) break;
    }
    if (auto window = x_->waitForWindow(
            [&](const WindowInfo& w) { return w.pid == ref.pid && w.geometry.width > 100; }, 5s)) {
        ref.window = window->geometry;
    }
    return ref;
}

void TraluneDesktop::pointAt(const ScreenRect& paragraph) {
    x_->movePointer(paragraph.x + 20, paragraph.y + paragraph.height / 2);
    // Motion reaches Tralune through RECORD; let it arrive before the keys.
    std::this_thread::sleep_for(100ms);
}

void TraluneDesktop::hold(const std::vector<std::string>& keys,
                          std::chrono::milliseconds duration) {
    ASSERT_TRUE(x_->holdKeys(keys, duration)) << "a key has no keycode on this keyboard map";
}

std::optional<ShownPopup> TraluneDesktop::waitForPopup(std::size_t from,
                                                       std::chrono::milliseconds limit) {
    const auto line = tralune_->waitFor("popup shown: ", from, limit);
    if (!line) return std::nullopt;
    // "popup shown: paragraph X,Y WxH, panel X,Y WxH"
    const int screenHeight = x_->screen().height;
    const auto p = line->text.find("paragraph ");
    const auto q = line->text.find("panel ");
    if (p == std::string::npos || q == std::string::npos) return std::nullopt;
    const auto paragraph = parseLoggedRect(line->text.substr(p + 10), screenHeight);
    const auto panel = parseLoggedRect(line->text.substr(q + 6), screenHeight);
    if (!paragraph || !panel) return std::nullopt;
    // The panel's height follows its content; its left edge and width stay.
    const auto window = x_->waitForWindow(
        [&](const WindowInfo& w) {
            return w.pid == traluneProcess_ && w.geometry.x == panel->x &&
                   w.geometry.width == panel->width;
        },
        3s);
    if (!window) return std::nullopt;
    return ShownPopup{*paragraph, *window};
}

std::optional<ShownPopup> TraluneDesktop::holdForPopup(const ScreenRect& paragraph) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto from = tralune_->size();
        pointAt(paragraph);
        hold();
        if (HasFatalFailure()) return std::nullopt;
        const auto capture = tralune_->waitFor("capture: ", from, 30s);
        if (capture && capture->text.ends_with("capture: text")) return waitForPopup(from, 5s);
        const std::string what = capture ? capture->text : "no capture within 30 s";
        std::printf("[   NOTE   ] hold %d: %s; holding once more\n", attempt + 1, what.c_str());
        RecordProperty("heldAgainAfter", what);
    }
    return std::nullopt;
}

bool TraluneDesktop::waitForPopupClosed(const ShownPopup& popup, std::chrono::milliseconds limit) {
    return x_->waitForNoWindow([&](const WindowInfo& w) { return w.id == popup.window.id; }, limit);
}

std::vector<nlohmann::json> TraluneDesktop::history() const {
    std::vector<nlohmann::json> records;
    std::ifstream in(session_->dataHome() / "Tralune" / "history.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) records.push_back(std::move(j));
    }
    return records;
}

std::optional<nlohmann::json> TraluneDesktop::waitForHistory(
    std::size_t count, std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        auto records = history();
        if (records.size() >= count) return records[count - 1];
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

std::vector<standin::RecordedRequest> TraluneDesktop::requestsMentioning(
    const std::string& needle) const {
    std::vector<standin::RecordedRequest> found;
    for (auto& r : standin_->requests()) {
        if (r.body.find(needle) != std::string::npos) found.push_back(std::move(r));
    }
    return found;
}

std::filesystem::path TraluneDesktop::artifact(const std::string& name) const {
    const std::filesystem::path folder = TRALUNE_E2E_SCREENSHOTS;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder / (testName() + "-" + name);
}

std::filesystem::path TraluneDesktop::screenshot(const std::string& name) {
    const auto file = artifact(name + ".png");
    if (!x_->saveScreenshot(file)) ADD_FAILURE() << "could not save " << file;
    return file;
}

}  // namespace tralune::e2e
