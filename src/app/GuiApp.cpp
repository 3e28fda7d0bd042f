#include "app/GuiApp.h"

#include "core/shell/StatusMenu.h"

#include <QApplication>
#include <QMenu>

#include "ui/presentation/QtPanels.h"
#include "ui/runtime/QtMainQueue.h"
#include "ui/shell/QtPasteboard.h"
#include "ui/shell/StatusMenuBuilder.h"
#include "ui/shell/TrayAgent.h"

namespace tralune::app {

GuiApp::GuiApp(DesktopBackends& backends, ui::QtMainQueue& main, Services services)
    : backends_(backends) {
    Pasteboard* pasteboard = backends.pasteboard;
    if (!pasteboard) {
        ownPasteboard_ = std::make_unique<ui::QtPasteboard>();
        pasteboard = ownPasteboard_.get();
    }
    textCapture_ = std::make_unique<TextCapture>(
        TextCapture::Ports{*backends.accessibility, *backends.windowList,
                           *backends.runningApplications, *backends.sleeper},
        backends.systemSurfaces);
    screenCapture_ = std::make_unique<ScreenCapture>(
        *backends.screenRecording, *backends.captureFramework, *backends.imageEncoder);
    panels_ = std::make_unique<ui::QtPanels>();
    controller_ = std::make_unique<TraluneController>(TraluneController::Environment{
        .main = main,
        .preferences = services.preferences,
        .eventTaps = *backends.eventTaps,
        .screens = *backends.screens,
        .panels = *panels_,
        .screenRecording = *backends.screenRecording,
        .textCapture = *textCapture_,
        .screenCapture = *screenCapture_,
        .windowList = *backends.windowList,
        .runningApplications = *backends.runningApplications,
        .pasteboard = *pasteboard,
        .history = services.history,
        .clock = services.clock,
        .stream = std::move(services.stream),
    });
}

GuiApp::~GuiApp() {
    statusMenu_.reset();
    tray_.reset();
    if (controller_) controller_->monitor().stop();
    controller_.reset();
}

void GuiApp::start() {
    if (!controller_->monitor().start())
        log_.info("Input cannot be watched on the " + backends_.name +
                  " desktop; gestures are off");
    tray_ = std::make_unique<ui::TrayAgent>();
    QObject::connect(tray_.get(), &ui::TrayAgent::quitRequested, qApp, &QApplication::quit);
}

void GuiApp::popUpStatusMenu(int x, int y) {
    StatusState state;
    state.isEnabled = controller_->preferences().isEnabled.get();
    for (const auto& record : controller_->recent())
        state.recent.push_back({record.source, record.translation});
    if (!statusMenu_) statusMenu_ = std::make_unique<QMenu>();
    ui::buildStatusMenu(*statusMenu_, statusMenuItems(state), [](const StatusMenuItem& item) {
        if (item.action == StatusMenuItem::Action::quit) QApplication::quit();
    });
    statusMenu_->popup(QPoint(x, y));
}

void GuiApp::openRecentTranslations() {
    if (!statusMenu_ || !statusMenu_->isVisible()) return;
    for (QAction* action : statusMenu_->actions()) {
        if (action->menu()) {
            statusMenu_->setActiveAction(action);
            return;
        }
    }
}

void GuiApp::hideStatusMenu() {
    if (statusMenu_) statusMenu_->hide();
}

}  // namespace tralune::app
