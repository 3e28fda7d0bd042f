#pragma once

// Core headers come before Qt's: Qt defines `emit` as a macro, which would break Signal::emit.
#include "core/shell/AppDelegate.h"

#include <memory>

#include "app/DesktopBackends.h"

class QMenu;

namespace tralune::ui {
class QtMainQueue;
class QtPanels;
class QtStatusBar;
class StatusItem;
}  // namespace tralune::ui

namespace tralune::app {

// The GUI's composition root: the captures, the application delegate (which owns the session
// controller and the status item) over the Qt panels, the tray and the pasteboard, built over
// one desktop's backends. Panels and views are made when they are first shown.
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

    // The launch sequence, once the event loop runs (the delegate starts the input monitor).
    void start();

    AppDelegate& delegate() { return *delegate_; }
    TraluneController& controller() { return delegate_->controller(); }

    // Opens the status item's menu as the user would, below the tray icon; at `fallback`
    // (top-left-origin global) when the icon's place is unknown. For the demo's tour.
    void popUpStatusMenu(int fallbackX, int fallbackY);
    // Opens the recent translations' submenu of the open status menu.
    void openRecentTranslations();
    void hideStatusMenu();

private:
    ui::StatusItem* statusItem();
    QMenu* statusMenu();

    DesktopBackends& backends_;
    std::unique_ptr<Pasteboard> ownPasteboard_;
    std::unique_ptr<TextCapture> textCapture_;
    std::unique_ptr<ScreenCapture> screenCapture_;
    std::unique_ptr<ui::QtPanels> panels_;
    std::unique_ptr<ui::QtStatusBar> statusBar_;
    std::unique_ptr<AppDelegate> delegate_;
    Logger log_{"app"};
};

}  // namespace tralune::app
