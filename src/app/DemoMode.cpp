#include "app/DemoMode.h"

// Core headers come before Qt's: Qt defines `emit` as a macro, which would break Signal::emit.
#include "app/Backends.h"
#include "app/GuiApp.h"
#include "core/input/Shortcut.h"
#include "core/persistence/UserDefaults.h"
#include "platform/sim/MemoryDefaults.h"
#include "platform/sim/SimulatedInput.h"
#include "platform/sim/UsKeyboardLayout.h"
#include "platform/sim/demo/DemoTour.h"
#include "platform/sim/demo/SampleDocument.h"
#include "platform/sim/demo/StandinProvider.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/demo/SampleDocumentWindow.h"
#include "ui/runtime/QtMainQueue.h"

namespace tralune::app {

namespace {

// The provider keeps the popup's placeholder up this long, then streams a word at this pace.
constexpr Duration kFirstPiece = std::chrono::milliseconds(1000);
constexpr Duration kPace = std::chrono::milliseconds(60);
// Long enough for the longest paragraph of the sample document.
constexpr Duration kStreamed = std::chrono::milliseconds(1800);
constexpr Duration kPauseBetweenTours = std::chrono::seconds(3);

// Settings in memory only: the user's own are never read or written.
Preferences& installDemoPreferences() {
    auto& preferences = Preferences::install(
        std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()));
    using M = Shortcut::Modifiers;
    preferences.hasCompletedOnboarding = true;
    preferences.isEnabled = true;
    preferences.targetCodes = StringList{"fr", "de", "ja"};
    preferences.translateShortcut = Shortcut::hold(M::control | M::command);
    preferences.screenshotShortcut = Shortcut::hold(M::option | M::command);
    preferences.historyEnabled = true;
    return preferences;
}

std::vector<Rect> realScreens() {
    std::vector<Rect> out;
    QList<QScreen*> screens = QGuiApplication::screens();
    screens.removeOne(QGuiApplication::primaryScreen());
    screens.prepend(QGuiApplication::primaryScreen());
    for (QScreen* screen : screens) {
        if (!screen) continue;
        const QRect g = screen->geometry();
        out.emplace_back(g.x(), g.y(), g.width(), g.height());
    }
    return out;
}

ui::SampleDocumentContent contentOf(const sim::SampleDocument& document) {
    ui::SampleDocumentContent content;
    content.title = QString::fromStdString(document.title);
    content.frame = document.frame;
    for (const auto& line : document.lines)
        content.lines.push_back(
            {QString::fromUtf16(line.text.data(), qsizetype(line.text.size())), line.frame});
    for (const auto& picture : document.pictures)
        content.pictures.push_back({QString::fromStdString(picture.description), picture.frame});
    return content;
}

sim::DemoProbes probes(TraluneController& controller) {
    return {
        [&controller] { return controller.popup().isVisible(); },
        [&controller] {
            using Kind = PopupModel::Phase::Kind;
            const auto kind = controller.popup().model().phase.get().kind();
            return kind == Kind::done || kind == Kind::failed;
        },
        [&controller] { return controller.region().panel() != nullptr; },
    };
}

}  // namespace

int runDemo(ui::QtMainQueue& main, const DemoOptions& options) {
    Logger log("demo");
    if (options.screenshots) {
        std::error_code error;
        std::filesystem::create_directories(*options.screenshots, error);
        if (error) {
            std::fprintf(stderr, "tralune: cannot create %s: %s\n", options.screenshots->c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    QTemporaryDir data(QDir::tempPath() + QStringLiteral("/tralune-demo-XXXXXX"));
    if (!data.isValid()) {
        std::fprintf(stderr, "tralune: cannot create a temporary folder for the demo\n");
        return 1;
    }

    SystemClock clock;
    Preferences& preferences = installDemoPreferences();
    Shortcut::setKeyboardLayout(std::make_shared<sim::UsKeyboardLayout>());
    auto history = std::make_unique<HistoryStore>(data.path().toStdString(), main);

    sim::StandinProvider provider(main, kFirstPiece, kPace);
    TranslatorEnvironment translatorEnvironment;
    translatorEnvironment.main = &main;
    translatorEnvironment.http = &provider;
    translatorEnvironment.storedKey = [](Provider) { return std::optional<std::string>("demo"); };
    translatorEnvironment.thinkingEnabled = [] { return false; };
    Translator translator(std::move(translatorEnvironment));

    DemoDesktop demo = demoDesktopBackends(realScreens(), clock);
    const auto document = sim::sampleDocument(*demo.desktop);
    ui::SampleDocumentWindow window(contentOf(document));
    window.show();

    int status = 0;
    {
        GuiApp gui(demo.backends, main,
                   {preferences, *history, clock,
                    [&translator](TranslationInput input, const Language& target, Provider provider,
                                  std::string model) {
                        return translator.stream(std::move(input), target, provider,
                                                 std::move(model));
                    }});
        gui.start();

        const QRect primary = QGuiApplication::primaryScreen()->geometry();
        const auto openStatusMenu = [&gui, &main, primary] {
            gui.popUpStatusMenu(primary.right() - 280, primary.top() + 4);
            main.postAfter(std::chrono::milliseconds(200),
                           [&gui] { gui.openRecentTranslations(); });
        };
        sim::DemoTour tour(main,
                           sim::demoTourSteps(*demo.input, sim::demoTargets(*demo.desktop),
                                              probes(gui.controller()), kFirstPiece, kStreamed,
                                              openStatusMenu, [&gui] { gui.hideStatusMenu(); }));
        const auto snapshot = [&](const std::string& name) {
            log.info("demo step: " + name);
            if (!options.screenshots) return;
            const auto file = *options.screenshots / (name + ".png");
            const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
            if (picture.isNull() || !picture.save(QString::fromStdString(file.string()))) {
                std::fprintf(stderr, "tralune: could not save %s\n", file.c_str());
                status = 1;
            }
        };
        std::function<void()> again;
        ScopedTimer pause;
        again = [&] {
            if (options.screenshots) {
                QApplication::exit(status);
                return;
            }
            pause = main.postAfter(kPauseBetweenTours, [&] { tour.start(snapshot, again); });
        };
        tour.start(snapshot, again);
        status = QApplication::exec();
    }
    history.reset();
    if (options.screenshots && status == 0)
        std::printf("tralune: demo screenshots are in %s\n", options.screenshots->c_str());
    return status;
}

}  // namespace tralune::app
