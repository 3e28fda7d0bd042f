#include "ui/shell/TrayAgent.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>

#include "core/runtime/Log.h"
#include "core/runtime/Texts.h"

namespace tralune::ui {

namespace {
QIcon drawIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(6, 8, 52, 38), 10, 10);
    bubble.moveTo(18, 44);
    bubble.lineTo(14, 58);
    bubble.lineTo(30, 45);
    painter.setPen(QPen(QColor(40, 40, 40), 4));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(bubble.simplified());
    painter.setPen(QPen(QColor(40, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 20), QPointF(44, 20));
    painter.drawLine(QPointF(32, 20), QPointF(32, 36));
    return QIcon(pixmap);
}
}  // namespace

TrayAgent::TrayAgent(QObject* parent) : QObject(parent) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        Logger("status").info("No system tray host is present; running without a tray icon");
        return;
    }
    menu_ = std::make_unique<QMenu>();
    QAction* quit = menu_->addAction(QString::fromStdString(localized("Quit Tralune")));
    connect(quit, &QAction::triggered, this, &TrayAgent::quitRequested);
    icon_ = new QSystemTrayIcon(drawIcon(), this);
    icon_->setToolTip(QStringLiteral("Tralune"));
    icon_->setContextMenu(menu_.get());
    icon_->show();
}

TrayAgent::~TrayAgent() = default;

}  // namespace tralune::ui
