#pragma once

// The fixture of the end-to-end tests: a private desktop session with the stand-in provider,
// Tralune configured through its own subcommands and started in the session, and helpers to
// start the test applications, press keys, find Tralune's windows and read its history.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DesktopSession.h"
#include "StandinServer.h"
#include "XClient.h"

namespace tralune::e2e {

struct TestApp {
    pid_t pid = -1;
    std::unique_ptr<LineLog> output;
    std::vector<ScreenRect> paragraphs;  // in order, top-left-origin root pixels
    ScreenRect window;                   // the client area

    // A point well inside a paragraph's text: on its first line, past the left margin.
    static std::pair<int, int> pointIn(const ScreenRect& r) { return {r.x + 20, r.y + 8}; }
};

// A popup as Tralune logged it, with the window that shows it.
struct ShownPopup {
    ScreenRect paragraph;  // top-left origin, from the log
    WindowInfo window;
};

class TraluneDesktop : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Starts a test application (tralune-test-gtk, tralune-test-qt) and waits for its window and
    // paragraph rectangles.
    TestApp& startApp(const std::string& program, const std::vector<std::string>& arguments = {});

    // Control+Super (or other keys) held past the hold delay with exact keycodes.
    void hold(const std::vector<std::string>& keys = {"Control_L", "Super_L"},
              std::chrono::milliseconds duration = std::chrono::milliseconds(700));
    void pointAt(const ScreenRect& paragraph);

    // The next "popup shown" line after log line `from`, with the window showing it. The wait is
    // long on purpose: a capture whose accessibility calls time out one after another can take
    // seconds (docs/e2e.md); how long captures take is the measurement's business.
    std::optional<ShownPopup> waitForPopup(
        std::size_t from, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Points at a paragraph and holds Control+Super until Tralune shows its popup. When the
    // capture finds nothing (its accessibility calls failed, docs/e2e.md), it holds once more
    // and says so in the output.
    std::optional<ShownPopup> holdForPopup(const ScreenRect& paragraph);
    // Whether Tralune has no window left where the popup was.
    bool waitForPopupClosed(const ShownPopup& popup,
                            std::chrono::milliseconds limit = std::chrono::seconds(3));

    // The history file's records, oldest first.
    std::vector<nlohmann::json> history() const;
    std::optional<nlohmann::json> waitForHistory(
        std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Requests the stand-in received whose body mentions `needle`.
    std::vector<standin::RecordedRequest> requestsMentioning(const std::string& needle) const;

    // A screenshot under build/tests/e2e-screenshots/<suite>.<test>-<name>.png.
    std::filesystem::path screenshot(const std::string& name);
    // build/tests/e2e-screenshots/<suite>.<test>-<name>, for other files worth a look.
    std::filesystem::path artifact(const std::string& name) const;

    LineLog& traluneLog() { return *tralune_; }
    pid_t traluneProcess() const { return traluneProcess_; }

    std::unique_ptr<DesktopSession> session_;
    std::unique_ptr<standin::StandinServer> standin_;
    std::unique_ptr<XClient> x_;
    std::vector<std::unique_ptr<TestApp>> apps_;

private:
    void configure();
    void startTralune();
    std::string testName() const;

    pid_t traluneProcess_ = -1;
    std::unique_ptr<LineLog> tralune_;
};

}  // namespace tralune::e2e
