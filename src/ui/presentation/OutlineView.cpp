#include "ui/presentation/OutlineView.h"

#include <QPainter>

#include "ui/presentation/Palette.h"
#include "ui/presentation/ScreenSpace.h"

namespace tralune::ui {

OutlineView::OutlineView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineView::setShape(const OutlineShape& shape) {
    shape_ = shape;
    repaint();
}

void OutlineView::paintEvent(QPaintEvent*) {
    if (!shape_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = accentColor(palette());
    QColor fill = accent;
    fill.setAlphaF(shape_->fillAccentAlpha);
    painter.setPen(QPen(accent, shape_->lineWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(toQt(shape_->path), shape_->cornerRadius, shape_->cornerRadius);
}

}  // namespace tralune::ui
