#include "ui/shell/StatusMenuBuilder.h"

#include <QMenu>

#include "ui/presentation/Symbols.h"

namespace tralune::ui {

namespace {
QIcon imageFor(StatusMenuItem::Image image, const QColor& color) {
    switch (image) {
        case StatusMenuItem::Image::warning:
            return QIcon(symbolPixmap(Symbol::exclamationTriangleFill, 14, QColor(255, 149, 0)));
        case StatusMenuItem::Image::download:
            return QIcon(symbolPixmap(Symbol::arrowDownCircleFill, 14, color));
        case StatusMenuItem::Image::sparkles:
            return QIcon(symbolPixmap(Symbol::sparkles, 14, color));
        case StatusMenuItem::Image::none:
            break;
    }
    return {};
}

void fill(QMenu& menu, const std::vector<StatusMenuItem>& items,
          const std::function<void(const StatusMenuItem&)>& chosen) {
    const QColor color = menu.palette().color(QPalette::WindowText);
    for (const StatusMenuItem& item : items) {
        if (item.kind == StatusMenuItem::Kind::separator) {
            menu.addSeparator();
            continue;
        }
        const QString title = QString::fromStdString(item.title);
        if (item.kind == StatusMenuItem::Kind::submenu) {
            QMenu* sub = menu.addMenu(title);
            sub->setToolTipsVisible(true);
            fill(*sub, item.submenu, chosen);
            continue;
        }
        QAction* action = menu.addAction(imageFor(item.image, color), title);
        action->setEnabled(item.enabled);
        if (item.action == StatusMenuItem::Action::toggleEnabled) {
            action->setCheckable(true);
            action->setChecked(item.checked);
        }
        if (!item.key.empty()) {
            action->setShortcut(
                QKeySequence(QStringLiteral("Ctrl+") + QString::fromStdString(item.key).toUpper()));
        }
        if (!item.toolTip.empty()) action->setToolTip(QString::fromStdString(item.toolTip));
        QObject::connect(action, &QAction::triggered, &menu, [chosen, item] { chosen(item); });
    }
}
}  // namespace

void buildStatusMenu(QMenu& menu, const std::vector<StatusMenuItem>& items,
                     const std::function<void(const StatusMenuItem&)>& chosen) {
    menu.clear();
    menu.setToolTipsVisible(true);
    fill(menu, items, chosen);
}

}  // namespace tralune::ui
