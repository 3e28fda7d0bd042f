#pragma once

// A private accessible desktop for the AT-SPI adapter's tests: a virtual X server, a session
// bus, the accessibility bus switched on before any application starts, and the test
// applications, each reporting where its paragraphs are. Started once per test process; every
// process is stopped by its id (the bus launcher with its process group, which holds the
// accessibility bus and its registry).

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Processes.h"
#include "XvfbServer.h"
#include "core/platform/Geometry.h"
#include "platform/linux/AtspiBusStatus.h"

#ifndef TRALUNE_TEST_APPS_DIR
#error "TRALUNE_TEST_APPS_DIR names the directory of tralune-test-gtk and tralune-test-qt"
#endif

namespace tralune::testing {

class AtspiDesktop {
public:
    struct App {
        Child child;
        // Top-left global coordinates, as printed by --print-geometry.
        std::vector<Rect> paragraphs;
    };

    AtspiDesktop() : xvfb_("1024x768x24") {
        using namespace std::chrono_literals;
        if (xvfb_.name().empty()) {
            skipReason_ = "Xvfb is not installed or did not start";
            return;
        }
        const std::string launcher = findLauncher();
        if (launcher.empty()) {
            skipReason_ = "at-spi-bus-launcher is not installed (package at-spi2-core)";
            return;
        }
        home_ = makeTempDir("tralune-atspi-");
        std::filesystem::create_directories(home_ / "run");
        std::filesystem::permissions(home_ / "run", std::filesystem::perms::owner_all);
        setenv("DISPLAY", xvfb_.name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("AT_SPI_BUS_ADDRESS");
        unsetenv("NO_AT_BRIDGE");
        setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);
        setenv("QT_ACCESSIBILITY", "1", 1);
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);

        std::ofstream(home_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><auth>EXTERNAL</auth><listen>unix:dir="
            << home_.string()
            << "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
               "<allow own=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n";
        bus_ = spawnChild({"dbus-daemon", "--nofork", "--nopidfile",
                           "--config-file=" + (home_ / "bus.conf").string(), "--print-address=1"},
                          false, true);
        const std::string address = readLine(bus_.out, 5000ms);
        if (address.empty()) {
            skipReason_ = "dbus-daemon did not start";
            return;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

        launcher_ = spawnChild({launcher, "--launch-immediately"}, false, false, true);
        if (!waitFor([] { return linux_desktop::accessibilityBusEnabled().has_value(); }, 10s)) {
            skipReason_ = "the accessibility bus launcher did not answer";
            return;
        }
        // Before any application starts: Qt reads it once, at start-up.
        if (!linux_desktop::enableAccessibilityBus()) {
            skipReason_ = "the accessibility bus could not be switched on";
            return;
        }
        ready_ = true;
    }

    ~AtspiDesktop() {
        for (auto& app : apps_) stopChild(app->child);
        stopGroup(launcher_);
        stopChild(bus_);
        if (!home_.empty()) std::filesystem::remove_all(home_);
    }

    AtspiDesktop(const AtspiDesktop&) = delete;
    AtspiDesktop& operator=(const AtspiDesktop&) = delete;

    bool ready() const { return ready_; }
    const std::string& skipReason() const { return skipReason_; }
    const std::string& display() const { return xvfb_.name(); }
    const std::filesystem::path& home() const { return home_; }
    pid_t launcherPid() const { return launcher_.pid; }

    // Starts a test application ("tralune-test-gtk" …) with its window's top-left corner at
    // (x, y) and waits for its "ready" line and paragraph rectangles. Null when it did not start.
    App* start(const std::string& program, int x, int y, const std::string& textFile = {}) {
        using namespace std::chrono_literals;
        std::vector<std::string> argv{std::string(TRALUNE_TEST_APPS_DIR) + "/" + program, "--at",
                                      std::to_string(x) + "," + std::to_string(y),
                                      "--print-geometry"};
        if (!textFile.empty()) argv.push_back(textFile);
        auto app = std::make_unique<App>();
        app->child = spawnChild(argv, false, true);
        if (readLine(app->child.out, 20000ms) != "ready") {
            stopChild(app->child);
            return nullptr;
        }
        // The paragraph lines follow at once.
        for (;;) {
            std::istringstream line(readLine(app->child.out, 2000ms));
            std::string word;
            int n = 0, px = 0, py = 0, w = 0, h = 0;
            if (!(line >> word >> n >> px >> py >> w >> h) || word != "paragraph") break;
            app->paragraphs.emplace_back(px, py, w, h);
            if (static_cast<int>(app->paragraphs.size()) == expectedParagraphs(textFile)) break;
        }
        apps_.push_back(std::move(app));
        return apps_.back().get();
    }

    template <typename Condition>
    static bool waitFor(Condition condition, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    static std::string findLauncher() {
        for (const char* path :
             {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher",
              "/usr/lib/at-spi-bus-launcher"}) {
            if (access(path, X_OK) == 0) return path;
        }
        return {};
    }

    // The paragraphs of a text file are its non-empty lines; the built-in text has three.
    static int expectedParagraphs(const std::string& textFile) {
        if (textFile.empty()) return 3;
        std::ifstream in(textFile);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) ++count;
        return count;
    }

    XvfbServer xvfb_;
    std::filesystem::path home_;
    Child bus_;
    Child launcher_;
    std::vector<std::unique_ptr<App>> apps_;
    bool ready_ = false;
    std::string skipReason_;
};

}  // namespace tralune::testing
