#pragma once

// Core headers come before Qt's: Qt defines `emit` as a macro, which would break Signal::emit.
#include "core/session/TraluneController.h"

#include <memory>

#include "app/DesktopBackends.h"

class QMenu;

namespace tralune::ui {
class QtMainQueue;
class QtPanels;
class TrayAgent;
}  // namespace tralune::ui

namespace tralune::app {

// The GUI's composition root: the captures, the session controller over the Qt panels, the
// pasteboard and the tray, built over one desktop's backends. Panels and views are made by the
// controller when it first shows them.
class GuiApp {
public:
    struct Services {
        Preferences& preferences;
        HistoryStore& history;
        Clock& clock;
        // Opens translation streams; the shared translator when empty.
        TraluneController::StreamFunction stream = {};
    };

    GuiApp(DesktopBackends& backends, ui::QtMainQueue& main, Services services);
    ~GuiApp();
    GuiApp(const GuiApp&) = delete;
    GuiApp& operator=(const GuiApp&) = delete;

    // Starts watching the input and shows the tray icon.
    void start();

    TraluneController& controller() { return *controller_; }
    // The status menu as it would open now, shown at a point (top-left-origin global) or hidden.
    void popUpStatusMenu(int x, int y);
    void hideStatusMenu();
    // Opens the recent translations' submenu of the shown status menu.
    void openRecentTranslations();

private:
    DesktopBackends& backends_;
    std::unique_ptr<Pasteboard> ownPasteboard_;
    std::unique_ptr<TextCapture> textCapture_;
    std::unique_ptr<ScreenCapture> screenCapture_;
    std::unique_ptr<ui::QtPanels> panels_;
    std::unique_ptr<TraluneController> controller_;
    std::unique_ptr<ui::TrayAgent> tray_;
    std::unique_ptr<QMenu> statusMenu_;
    Logger log_{"app"};
};

}  // namespace tralune::app
