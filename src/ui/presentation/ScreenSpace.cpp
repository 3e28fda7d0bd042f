#include "ui/presentation/ScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace tralune::ui {

namespace {
// The primary screen's bottom-left corner in Qt's space is the core's origin.
QPoint origin() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return {0, 0};
    const QRect g = primary->geometry();
    return {g.x(), g.y() + g.height()};
}
}  // namespace

QRect toWindowGeometry(const Rect& frame) {
    const QPoint o = origin();
    const int left = static_cast<int>(std::lround(o.x() + frame.minX()));
    const int top = static_cast<int>(std::lround(o.y() - frame.maxY()));
    const int right = static_cast<int>(std::lround(o.x() + frame.maxX()));
    const int bottom = static_cast<int>(std::lround(o.y() - frame.minY()));
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

Rect fromWindowGeometry(const QRect& geometry) {
    const QPoint o = origin();
    return Rect(geometry.x() - o.x(), o.y() - (geometry.y() + geometry.height()), geometry.width(),
                geometry.height());
}

}  // namespace tralune::ui
