#include "ui/presentation/MaterialContainer.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/presentation/Palette.h"

namespace tralune::ui {

MaterialContainer::MaterialContainer(double cornerRadius, QWidget* content)
    : cornerRadius_(cornerRadius), content_(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (content_) content_->setParent(this);
}

MaterialContainer* materialContainer(double cornerRadius, QWidget* content) {
    return new MaterialContainer(cornerRadius, content);
}

void MaterialContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!content_) return;
    content_->setGeometry(rect());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    content_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void MaterialContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    painter.setPen(QPen(separatorColor(palette()), 0.5));
    painter.setBrush(materialColor(palette()));
    painter.drawRoundedRect(r, cornerRadius_, cornerRadius_);
}

}  // namespace tralune::ui
