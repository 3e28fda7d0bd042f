#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

namespace tralune::ui {

// The few symbols the panels show, drawn here so that they match each other at every size.
enum class Symbol {
    arrowRight,
    textViewfinder,
    exclamationTriangleFill,
    checkmark,
    arrowDownCircleFill,
    sparkles,
};

// A `size`-point square with the symbol in `color`, sharp at `devicePixelRatio`.
QPixmap symbolPixmap(Symbol symbol, double size, const QColor& color, qreal devicePixelRatio = 2.0);

// The application font at `size` points (one point is one device-independent pixel).
QFont uiFont(double size, QFont::Weight weight = QFont::Normal);

}  // namespace tralune::ui
