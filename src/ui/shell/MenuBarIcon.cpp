#include "ui/shell/MenuBarIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tralune::ui::MenuBarIcon {

namespace {
QImage canvas(qreal dpr) {
    const int pixels = static_cast<int>(std::ceil(kSize * dpr));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath arrow() {
    QPainterPath path;
    path.moveTo(3.2, 1.6);
    for (auto [x, y] : {std::pair{3.2, 14.6},
                        {6.4, 11.6},
                        {8.6, 16.2},
                        {11.0, 15.1},
                        {8.9, 10.7},
                        {13.6, 10.7}}) {
        path.lineTo(x, y);
    }
    path.closeSubpath();
    return path;
}

QPainterPath eyes() {
    QPainterPath path;
    path.addEllipse(QRectF(4.25, 7.4, 1.7, 2.6));
    path.addEllipse(QRectF(6.75, 7.4, 1.7, 2.6));
    return path;
}
}  // namespace

QImage image(bool paused, bool badged, const QColor& color, qreal devicePixelRatio) {
    QImage image = canvas(devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (paused) {
        p.drawPath(eyes());
    } else {
        QPainterPath solid = arrow();
        solid.addPath(eyes());
        solid.setFillRule(Qt::OddEvenFill);
        p.drawPath(solid);
    }
    if (badged) p.drawEllipse(QRectF(12.6, 1.2, 4.4, 4.4));
    return image;
}

QImage needsPermissionImage(const QColor& color, qreal devicePixelRatio) {
    QImage image = canvas(devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 2.5, 14, 10.5), 4, 4);
    QPainterPath tail;
    tail.moveTo(5, 12);
    tail.lineTo(4.5, 16);
    tail.lineTo(9, 12.5);
    p.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bubble.united(tail));
    p.drawLine(QPointF(9, 4.9), QPointF(9, 8.4));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(9, 10.5), 0.8, 0.8);
    return image;
}

QImage image(const MenuBarLook& look, const QColor& color, qreal devicePixelRatio) {
    switch (look.kind) {
        case MenuBarLook::Kind::needsPermission:
            return needsPermissionImage(color, devicePixelRatio);
        case MenuBarLook::Kind::active:
            return image(false, look.badged, color, devicePixelRatio);
        case MenuBarLook::Kind::paused:
            break;
    }
    return image(true, look.badged, color, devicePixelRatio);
}

QIcon icon(const MenuBarLook& look, const QColor& color) {
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) icon.addPixmap(QPixmap::fromImage(image(look, color, dpr)));
    return icon;
}

}  // namespace tralune::ui::MenuBarIcon
