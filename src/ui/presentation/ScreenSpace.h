#pragma once

#include <QRect>

#include "core/platform/Geometry.h"

namespace tralune::ui {

// Qt places windows top-left-origin with y downward; the core speaks bottom-left-origin points
// pivoting on the primary screen. These convert window frames between the two.
QRect toWindowGeometry(const Rect& frame);
Rect fromWindowGeometry(const QRect& geometry);

inline QPointF toQt(Point p) {
    return {p.x, p.y};
}
inline QRectF toQt(const Rect& r) {
    return {r.minX(), r.minY(), r.width(), r.height()};
}
inline Point fromQt(QPointF p) {
    return {p.x(), p.y()};
}

}  // namespace tralune::ui
