#include "app/GuiApp.h"

#include <QApplication>
#include <QMenu>

#include "ui/presentation/QtPanels.h"
#include "ui/runtime/QtMainQueue.h"
#include "ui/shell/QtPasteboard.h"
#include "ui/shell/StatusItem.h"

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
    statusBar_ = std::make_unique<ui::QtStatusBar>();
    delegate_ = std::make_unique<AppDelegate>(
        TraluneController::Environment{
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
        },
        AppDelegate::Shell{
            .accessibility = *backends.accessibility,
            .statusBar = *statusBar_,
            .terminate = [] { QApplication::quit(); },
        });
}

GuiApp::~GuiApp() {
    // The delegate takes the status item and the controller down before their surfaces go.
    delegate_.reset();
}

void GuiApp::start() {
    delegate_->applicationDidFinishLaunching();
    if (controller().monitor().taps().empty())
        log_.info("Input is not watched on the " + backends_.name + " desktop; gestures are off");
}

ui::StatusItem* GuiApp::statusItem() {
    auto* status = delegate_->statusItem();
    return status ? dynamic_cast<ui::StatusItem*>(&status->item()) : nullptr;
}

QMenu* GuiApp::statusMenu() {
    auto* item = statusItem();
    return item ? &item->menu() : nullptr;
}

void GuiApp::popUpStatusMenu(int fallbackX, int fallbackY) {
    auto* item = statusItem();
    if (!item) return;
    const QRect icon = item->geometry();
    item->menu().popup(icon.isEmpty() ? QPoint(fallbackX, fallbackY) : icon.bottomLeft());
}

void GuiApp::openRecentTranslations() {
    QMenu* menu = statusMenu();
    if (!menu || !menu->isVisible()) return;
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            menu->setActiveAction(action);
            return;
        }
    }
}

void GuiApp::hideStatusMenu() {
    if (QMenu* menu = statusMenu()) menu->hide();
}

}  // namespace tralune::app
