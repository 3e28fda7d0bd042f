#include "ui/shell/StatusItem.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "core/runtime/Log.h"
#include "ui/shell/MenuBarIcon.h"
#include "ui/shell/StatusMenuBuilder.h"

namespace tralune::ui {

namespace {
QColor templateColor() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}
}  // namespace

StatusItem::StatusItem(StatusItemOwner& owner, QObject* parent)
    : QObject(parent), owner_(owner), menu_(std::make_unique<QMenu>()) {
    connect(menu_.get(), &QMenu::aboutToShow, this, &StatusItem::rebuildMenu);
    // Every widget hears of a new application palette; the menu is the one this item keeps.
    menu_->installEventFilter(this);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        static bool told = false;
        if (!std::exchange(told, true)) {
            Logger("status").info("No system tray host is present; running without a tray icon");
        }
        return;
    }
    tray_ = new QSystemTrayIcon(this);
    tray_->setContextMenu(menu_.get());
    // A plain click opens the menu too, as a menu-bar item does.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) popUpMenu();
    });
}

StatusItem::~StatusItem() {
    delete tray_;
}

void StatusItem::setLook(const MenuBarLook& look) {
    const bool first = icon_.isNull();
    look_ = look;
    redraw();
    if (tray_ && first) {
        tray_->show();
        Logger("status").info("tray icon shown");
    }
}

void StatusItem::redraw() {
    icon_ = MenuBarIcon::icon(look_, templateColor());
    toolTip_ = QString::fromStdString(look_.description);
    if (!tray_) return;
    tray_->setIcon(icon_);
    tray_->setToolTip(toolTip_);
}

void StatusItem::menuContentChanged() {
    scheduleRebuild();
}

bool StatusItem::isShown() const {
    return tray_ && tray_->isVisible();
}

QRect StatusItem::geometry() const {
    return tray_ ? tray_->geometry() : QRect();
}

void StatusItem::popUpMenu() {
    const QRect at = geometry();
    menu_->popup(at.isEmpty() ? QCursor::pos() : at.bottomLeft());
}

// Hosts that export the menu ahead of opening it (a D-Bus menu) never see it rebuilt as it
// opens, so a change is applied soon after it happens as well. Never inside the current event:
// the change may come from one of the menu's own actions.
void StatusItem::scheduleRebuild() {
    if (std::exchange(rebuildScheduled_, true)) return;
    QTimer::singleShot(0, this, [this] {
        rebuildScheduled_ = false;
        if (!menu_->isVisible()) rebuildMenu();
    });
}

void StatusItem::rebuildMenu() {
    buildStatusMenu(*menu_, owner_.menuNeedsUpdate(),
                    [this](const StatusMenuItem& item) { owner_.perform(item); });
}

bool StatusItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menu_.get() && event->type() == QEvent::ApplicationPaletteChange &&
        !icon_.isNull()) {
        redraw();
    }
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<StatusItemSurface> QtStatusBar::makeStatusItem(StatusItemOwner& owner) {
    auto item = std::make_unique<StatusItem>(owner);
    item_ = item.get();
    return item;
}

}  // namespace tralune::ui
