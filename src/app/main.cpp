// Core headers come before Qt's: Qt defines `emit` as a macro, which would break Signal::emit.
#include "app/GuiApp.h"
#include "core/input/Shortcut.h"
#include "core/input/SystemShortcuts.h"
#include "core/persistence/Preferences.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "app/Backends.h"
#include "app/Commands.h"
#include "app/DemoMode.h"
#include "app/TranslationCommands.h"
#include "core/persistence/AppPaths.h"
#include "core/persistence/HistoryStore.h"
#include "core/persistence/JsonFileDefaults.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/AppRelauncher.h"
#include "core/runtime/Log.h"
#include "platform/linux/GnomeSystemShortcuts.h"
#include "platform/linux/SyslogSink.h"
#include "platform/linux/XdgAutostart.h"
#include "platform/sim/UsKeyboardLayout.h"
#include "ui/runtime/QtMainQueue.h"
#include "ui/shell/OwnPanels.h"
#include "ui/shell/UnixSignals.h"

namespace {

bool hasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

void configureLogging() {
    tralune::logging::addSink(std::make_shared<tralune::linux_desktop::SyslogSink>());
    if (hasEnv("TRALUNE_LOG_STDERR"))
        tralune::logging::addSink(std::make_shared<tralune::StderrLogSink>());
    if (hasEnv("TRALUNE_DEBUG")) tralune::logging::setMinimumLevel(tralune::LogLevel::debug);
}

struct GuiOptions {
    bool demo = false;
    std::optional<std::filesystem::path> screenshots;
};

// The real desktop: the user's settings, keys and history.
int runDesktop(tralune::ui::QtMainQueue& mainQueue, tralune::app::LinuxDesktopStartup& desktop) {
    const auto paths = tralune::AppPaths::fromProcessEnvironment();
    auto defaults = std::make_shared<tralune::UserDefaults>(
        std::make_unique<tralune::JsonFileDefaults>(paths.defaultsFile()));
    auto& preferences = tralune::Preferences::install(
        defaults, std::make_shared<tralune::linux_desktop::XdgAutostart>(
                      tralune::linux_desktop::XdgAutostart::forCurrentUser()));
    auto desktopShortcuts = std::make_shared<tralune::linux_desktop::GnomeSystemShortcuts>();
    tralune::SystemShortcuts::install(desktopShortcuts, desktopShortcuts);
    auto backends = desktop.backends();
    tralune::Logger("app").info("Desktop backends: " + backends.name);
    // The layout object lives in the bundle; the shortcut texts only borrow it.
    tralune::Shortcut::setKeyboardLayout(std::shared_ptr<const tralune::KeyboardLayout>(
        std::shared_ptr<void>(), backends.keyboardLayout));
    const auto httpClient = tralune::app::installSharedTranslator(mainQueue);
    tralune::HistoryStore::installShared(
        std::make_unique<tralune::HistoryStore>(paths.dataDirectory, mainQueue));

    int status = 0;
    {
        tralune::SystemClock clock;
        tralune::app::GuiApp gui(backends, mainQueue,
                                 {preferences, tralune::HistoryStore::shared(), clock});
        gui.start();
        tralune::Logger("app").info("Tralune started");
        status = QApplication::exec();
        tralune::Logger("app").info("Tralune quit");
    }
    tralune::Shortcut::setKeyboardLayout(std::make_shared<tralune::sim::UsKeyboardLayout>());
    // Its pending file work finishes now, while the main queue it answers on still exists.
    tralune::HistoryStore::installShared(nullptr);
    return status;
}

int runGui(int argc, char** argv, const GuiOptions& options) {
    if (!hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY") && !hasEnv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "tralune: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "start it inside a desktop session, or see `tralune help`\n");
        return tralune::app::kExitFailure;
    }
    // Before QApplication takes its own options out of argv.
    if (!options.demo) {
        tralune::AppRelauncher::install(tralune::AppRelauncher::currentLaunch(argc, argv),
                                        [] { QApplication::quit(); });
    }
    // The demo places its windows at exact positions, which a Wayland client cannot do; under
    // XWayland it can.
    if (options.demo && hasEnv("WAYLAND_DISPLAY") && hasEnv("DISPLAY") &&
        !hasEnv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication::setApplicationName(QStringLiteral("Tralune"));
    QApplication::setDesktopFileName(QString::fromUtf8(
        tralune::kApplicationId.data(), static_cast<int>(tralune::kApplicationId.size())));
    // Qt's GLib dispatcher would run GLib's default context on this thread, where libatspi
    // leaves some of its connections: this thread and the capture thread then both read the
    // same socket, and a capture waits out its whole budget for a reply the other one took.
    setenv("QT_NO_GLIB", "1", 0);
    std::optional<tralune::app::LinuxDesktopStartup> desktop;
    if (!options.demo) desktop.emplace(tralune::ui::hideFloatingPanels);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    tralune::ui::QtMainQueue mainQueue;
    tralune::ui::UnixSignals unixSignals;
    QObject::connect(&unixSignals, &tralune::ui::UnixSignals::terminationRequested, &application,
                     [](int) { QApplication::quit(); });
    if (options.demo) return tralune::app::runDemo(mainQueue, {options.screenshots});
    return runDesktop(mainQueue, *desktop);
}

// The GUI's own options: `--demo` and `--screenshots DIR`; nullopt after a usage error.
std::optional<GuiOptions> guiOptions(int argc, char** argv) {
    GuiOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--screenshots") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tralune: --screenshots needs a folder\n");
                return std::nullopt;
            }
            options.screenshots = argv[++i];
        }
    }
    if (options.screenshots && !options.demo) {
        std::fprintf(stderr, "tralune: --screenshots only goes with --demo\n");
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    configureLogging();
    if (argc > 1 && argv[1][0] != '-') {
        const auto* command = tralune::app::findCommand(argv[1]);
        if (!command) {
            std::fprintf(stderr, "tralune: unknown command '%s'\n", argv[1]);
            tralune::app::printUsage(stderr);
            return tralune::app::kExitUsage;
        }
        return command->run(std::span<char*>(argv + 2, static_cast<std::size_t>(argc - 2)));
    }
    if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        tralune::app::printUsage(stdout);
        return tralune::app::kExitOk;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--version")
        return tralune::app::findCommand("version")->run({});
    const auto options = guiOptions(argc, argv);
    if (!options) return tralune::app::kExitUsage;
    return runGui(argc, argv, *options);
}
