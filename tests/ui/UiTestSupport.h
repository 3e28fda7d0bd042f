#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "core/platform/Screens.h"

namespace tralune::uitest {

// One screen the size of the offscreen platform's.
class OneScreen final : public Screens {
public:
    explicit OneScreen(Rect frame, Rect visible) : screen_{frame, visible, 1, 1} {}
    std::vector<Screen> screens() const override { return {screen_}; }
    std::optional<Screen> mainScreen() const override { return screen_; }

private:
    Screen screen_;
};

// The offscreen platform's one screen, as the core sees it, with a 40-point dock at the bottom.
inline OneScreen primaryScreen() {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return OneScreen(Rect(0, 0, g.width(), g.height()), Rect(0, 40, g.width(), g.height() - 40));
}
inline int screenHeight() {
    return QGuiApplication::primaryScreen()->geometry().height();
}

// Where the tests leave their pictures, beside the test programs in the build tree.
inline QString screenshotPath(const QString& name) {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath("screenshots");
    return dir.filePath("screenshots/" + name + ".png");
}

inline void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A left-button drag through `path`, pressed at the first point and released at the last.
inline void drag(QWidget* widget, const std::vector<QPointF>& path) {
    sendMouse(widget, QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
    for (std::size_t i = 1; i < path.size(); ++i) {
        sendMouse(widget, QEvent::MouseMove, path[i], Qt::LeftButton);
    }
    sendMouse(widget, QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
}

}  // namespace tralune::uitest
