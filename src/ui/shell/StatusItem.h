#pragma once

#include "core/platform/StatusBar.h"
#include "core/shell/StatusMenu.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace tralune::ui {

// The status item in the desktop's system tray: the menu-bar icon in the look the core asks
// for, drawn in the palette's text colour so that it follows a light or dark panel, and a menu
// rebuilt from the owner's items each time it opens. Without a tray host it keeps running
// unseen.
class StatusItem final : public QObject, public StatusItemSurface {
    Q_OBJECT
public:
    explicit StatusItem(StatusItemOwner& owner, QObject* parent = nullptr);
    ~StatusItem() override;

    void setLook(const MenuBarLook& look) override;
    void menuContentChanged() override;
    bool isShown() const override;

    const MenuBarLook& look() const { return look_; }
    const QIcon& icon() const { return icon_; }
    QString toolTip() const { return toolTip_; }
    // The menu, built at the latest when it is about to open.
    QMenu& menu() { return *menu_; }
    // Where the icon sits on screen; empty until the tray host has taken it in.
    QRect geometry() const;
    // Opens the menu below the icon (at the pointer without an icon), as a click does.
    void popUpMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void rebuildMenu();
    void scheduleRebuild();

    StatusItemOwner& owner_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* tray_ = nullptr;
    MenuBarLook look_;
    QIcon icon_;
    QString toolTip_;
    bool rebuildScheduled_ = false;
};

// Makes the tray's status item.
class QtStatusBar final : public StatusBar {
public:
    std::unique_ptr<StatusItemSurface> makeStatusItem(StatusItemOwner& owner) override;
    // The item made last, while it exists.
    StatusItem* item() const { return item_; }

private:
    QPointer<StatusItem> item_;
};

}  // namespace tralune::ui
