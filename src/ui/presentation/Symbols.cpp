#include "ui/presentation/Symbols.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tralune::ui {

namespace {
void drawArrowRight(QPainter& p, double s) {
    QPen pen(p.brush().color(), s * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(s * 0.12, s * 0.5), QPointF(s * 0.86, s * 0.5));
    QPainterPath head;
    head.moveTo(s * 0.52, s * 0.18);
    head.lineTo(s * 0.86, s * 0.5);
    head.lineTo(s * 0.52, s * 0.82);
    p.drawPath(head);
}

void drawViewfinder(QPainter& p, double s) {
    QPen pen(p.brush().color(), s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double a = s * 0.08, b = s * 0.92, c = s * 0.3;
    // Four corners of a viewfinder around lines of text.
    for (auto [x, dx] : {std::pair{a, c}, std::pair{b, -c}}) {
        for (auto [y, dy] : {std::pair{a, c}, std::pair{b, -c}}) {
            QPainterPath corner;
            corner.moveTo(x, y + dy);
            corner.lineTo(x, y);
            corner.lineTo(x + dx, y);
            p.drawPath(corner);
        }
    }
    p.drawLine(QPointF(s * 0.3, s * 0.4), QPointF(s * 0.7, s * 0.4));
    p.drawLine(QPointF(s * 0.3, s * 0.6), QPointF(s * 0.58, s * 0.6));
}

void drawWarning(QPainter& p, double s) {
    const QColor color = p.brush().color();
    QPainterPath triangle;
    triangle.moveTo(s * 0.5, s * 0.06);
    triangle.lineTo(s * 0.96, s * 0.9);
    triangle.lineTo(s * 0.04, s * 0.9);
    triangle.closeSubpath();
    p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(triangle);
    // The mark is cut out of the fill.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.36), QPointF(s * 0.5, s * 0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(s * 0.5, s * 0.75), s * 0.065, s * 0.065);
}

void drawCheckmark(QPainter& p, double s) {
    p.setPen(QPen(p.brush().color(), s * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath check;
    check.moveTo(s * 0.14, s * 0.54);
    check.lineTo(s * 0.4, s * 0.8);
    check.lineTo(s * 0.88, s * 0.2);
    p.drawPath(check);
}
void drawDownloadCircle(QPainter& p, double s) {
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(s * 0.5, s * 0.26), QPointF(s * 0.5, s * 0.72));
    QPainterPath head;
    head.moveTo(s * 0.3, s * 0.52);
    head.lineTo(s * 0.5, s * 0.72);
    head.lineTo(s * 0.7, s * 0.52);
    p.drawPath(head);
}

// A four-pointed star with a smaller one beside it.
void drawSparkles(QPainter& p, double s) {
    auto star = [&](double cx, double cy, double r) {
        QPainterPath path;
        path.moveTo(cx, cy - r);
        path.quadTo(cx, cy, cx + r, cy);
        path.quadTo(cx, cy, cx, cy + r);
        path.quadTo(cx, cy, cx - r, cy);
        path.quadTo(cx, cy, cx, cy - r);
        p.drawPath(path);
    };
    p.setPen(Qt::NoPen);
    star(s * 0.42, s * 0.58, s * 0.38);
    star(s * 0.78, s * 0.22, s * 0.2);
}
}  // namespace

QPixmap symbolPixmap(Symbol symbol, double size, const QColor& color, qreal devicePixelRatio) {
    const int pixels = static_cast<int>(std::ceil(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    switch (symbol) {
        case Symbol::arrowRight:
            drawArrowRight(p, size);
            break;
        case Symbol::textViewfinder:
            drawViewfinder(p, size);
            break;
        case Symbol::exclamationTriangleFill:
            drawWarning(p, size);
            break;
        case Symbol::checkmark:
            drawCheckmark(p, size);
            break;
        case Symbol::arrowDownCircleFill:
            drawDownloadCircle(p, size);
            break;
        case Symbol::sparkles:
            drawSparkles(p, size);
            break;
    }
    return pixmap;
}

QFont uiFont(double size, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(weight);
    return font;
}

}  // namespace tralune::ui
