#include <gtest/gtest.h>

#include "ShellHarness.h"

namespace tralune::testing {
namespace {

using Kind = MenuBarLook::Kind;

struct LaunchCase {
    const char* name;
    bool onboarded;
    bool trusted;
    bool pending;  // "screenRecordingSetupPending"
    bool granted;  // screen recording
    std::vector<std::string> requests;
    bool monitorRuns;
    Kind icon;
};

class Launch : public ShellHarness, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Launch, OpensTheRightWindowAndStartsTheMonitorWhenTrusted) {
    const LaunchCase& c = GetParam();
    prefs->hasCompletedOnboarding = c.onboarded;
    prefs->setScreenRecordingSetupPending(c.pending);
    permission.setGranted(c.granted);
    setTrusted(c.trusted);

    launch();

    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(monitorRunning(), c.monitorRuns);
    EXPECT_EQ(app->statusItem()->needsPermission(), !c.trusted);
    EXPECT_EQ(icon().kind, c.icon);
    // The guidance itself clears the flag, not the launch.
    EXPECT_EQ(prefs->screenRecordingSetupPending(), c.pending);
    EXPECT_TRUE(app->trustTimerRunning());
}

INSTANTIATE_TEST_SUITE_P(
    AppDelegate, Launch,
    ::testing::Values(
        LaunchCase{"firstRun",
                   false,
                   false,
                   false,
                   false,
                   {"menu", "onboarding"},
                   false,
                   Kind::needsPermission},
        // Trusted already: the first refresh starts the monitor for the practice step.
        LaunchCase{"firstRunTrusted",
                   false,
                   true,
                   false,
                   false,
                   {"menu", "onboarding"},
                   true,
                   Kind::active},
        LaunchCase{"firstRunIgnoresPending",
                   false,
                   true,
                   true,
                   true,
                   {"menu", "onboarding"},
                   true,
                   Kind::active},
        LaunchCase{"onboardedTrusted", true, true, false, true, {"menu"}, true, Kind::active},
        LaunchCase{
            "onboardedUntrusted", true, false, false, true, {"menu"}, false, Kind::needsPermission},
        LaunchCase{"pendingAndGranted",
                   true,
                   true,
                   true,
                   true,
                   {"menu", "screenRecording"},
                   true,
                   Kind::active},
        LaunchCase{"pendingNotGranted", true, true, true, false, {"menu"}, true, Kind::active}),
    [](const auto& info) { return std::string(info.param.name); });

class AppDelegateTest : public ShellHarness {};

TEST_F(AppDelegateTest, LosingTrustClosesThePopupAndStopsTheMonitorWithinOnePeriod) {
    prefs->hasCompletedOnboarding = true;
    launch();
    holdOn(onParagraph(1));
    ASSERT_TRUE(app->controller().popup().isVisible());
    const auto looks = bar.looks().size();

    setTrusted(false);
    nextRefresh();
    main.runUntilIdle();
    EXPECT_FALSE(monitorRunning());
    EXPECT_TRUE(app->controller().monitor().taps().empty());
    EXPECT_FALSE(app->controller().hasSession());
    EXPECT_FALSE(app->controller().popup().isVisible());
    EXPECT_EQ(icon().kind, Kind::needsPermission);
    EXPECT_EQ(icon().description, "Tralune needs Accessibility permission");
    EXPECT_EQ(bar.looks().size(), looks + 1);

    // Further refreshes without a change leave the icon alone.
    nextRefresh();
    nextRefresh();
    EXPECT_EQ(bar.looks().size(), looks + 1);

    setTrusted(true);
    nextRefresh();
    EXPECT_TRUE(monitorRunning());
    EXPECT_EQ(icon().kind, Kind::active);
    EXPECT_EQ(bar.looks().size(), looks + 2);
    nextRefresh();
    EXPECT_EQ(bar.looks().size(), looks + 2);
}

TEST_F(AppDelegateTest, GrantingTrustDuringTheFirstRunStartsTheMonitorAtTheNextRefresh) {
    setTrusted(false);
    launch();
    ASSERT_FALSE(monitorRunning());
    setTrusted(true);
    main.advance(AppDelegate::kTrustInterval - milliseconds(1));
    EXPECT_FALSE(monitorRunning());
    main.advance(AppDelegate::kTrustTolerance + milliseconds(1));
    EXPECT_TRUE(monitorRunning());
    EXPECT_FALSE(app->statusItem()->needsPermission());
}

TEST_F(AppDelegateTest, ATapTheSystemSwitchedOffIsRebuiltAtTheNextRefresh) {
    prefs->hasCompletedOnboarding = true;
    launch();
    const auto jammed = app->controller().monitor().taps().front();
    input.jamTap(jammed);
    ASSERT_FALSE(monitorRunning());
    nextRefresh();
    EXPECT_TRUE(monitorRunning());
    EXPECT_NE(app->controller().monitor().taps().front(), jammed);
}

TEST_F(AppDelegateTest, ReopenShowsSettingsOnlyWithoutAVisibleWindow) {
    prefs->hasCompletedOnboarding = true;
    launch();
    requests.clear();
    EXPECT_FALSE(app->applicationShouldHandleReopen(true));
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(app->applicationShouldHandleReopen(false));
    EXPECT_EQ(requests, (std::vector<std::string>{"settings"}));
}

TEST_F(AppDelegateTest, CallbacksOpenTheirWindows) {
    prefs->hasCompletedOnboarding = true;
    setTrusted(false);
    launch();
    requests.clear();

    app->controller().openSettings();
    app->controller().requestScreenRecording();
    EXPECT_TRUE(bar.choose("History…"));
    EXPECT_TRUE(bar.choose("Settings…"));
    EXPECT_TRUE(bar.choose("Tralune needs Accessibility permission › Fix"));
    EXPECT_EQ(requests, (std::vector<std::string>{"settings:2", "screenRecording", "history",
                                                  "settings", "settings:0"}));
    EXPECT_TRUE(bar.choose("Quit Tralune"));
    EXPECT_EQ(quits, 1);
}

TEST_F(AppDelegateTest, BusyWhilePopupRegionOrWindowIsOnScreen) {
    prefs->hasCompletedOnboarding = true;
    launch();
    const auto busy = app->busyCheck();
    EXPECT_FALSE(busy());

    windowOpen = true;
    EXPECT_TRUE(busy());
    windowOpen = false;

    holdOn(onParagraph(1));
    EXPECT_TRUE(busy());
    app->controller().dismissPopup("dismissed");
    main.advance(seconds(1));
    EXPECT_FALSE(busy());

    input.setPointer(onParagraph(0));
    app->controller().screenshotRequested(onParagraph(0));
    main.runUntilIdle();
    ASSERT_TRUE(app->controller().region().isShowing());
    EXPECT_TRUE(busy());
    app->controller().cancelRegion();
    main.advance(seconds(1));
    EXPECT_FALSE(busy());

    windowOpen = true;
    app.reset();
    EXPECT_FALSE(busy());
}

TEST(LoggingWindowManager, LogsWhichWindowWasAskedFor) {
    struct Lines final : LogSink {
        void write(const LogRecord& r) override {
            if (r.category == "windows") lines.emplace_back(r.message);
        }
        std::vector<std::string> lines;
    };
    auto sink = std::make_shared<Lines>();
    logging::addSink(sink);
    LoggingWindowManager windows;
    windows.show(WindowManager::Kind::onboarding);
    windows.showSettings(SettingsTab::service);
    windows.showSettings(std::nullopt);
    logging::removeSink(sink);
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"window requested: onboarding",
                                                     "window requested: settings, tab 2",
                                                     "window requested: settings"}));
    EXPECT_FALSE(windows.hasOpenWindow());
}

}  // namespace
}  // namespace tralune::testing
