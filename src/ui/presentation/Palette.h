#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace tralune::ui {

// The graded foreground colours the panels draw with: the palette's text colour at decreasing
// alpha, so light and dark appearances both follow the palette.
enum class Tone { primary, secondary, tertiary, quaternary };

QColor toneColor(const QPalette& palette, Tone tone);

// Marks a widget's text as a tone of the palette it is shown on; `applyTones` colours it. Widgets
// are often built before they have the parent whose palette counts.
void setTone(QWidget* widget, Tone tone);
// Colours `root` and every marked widget below it with its tone of `base`.
void applyTones(QWidget* root, const QPalette& base);
QColor accentColor(const QPalette& palette);
// The hairline around cards, and the translucent fill of cards and bars.
QColor separatorColor(const QPalette& palette);
QColor materialColor(const QPalette& palette);
bool isDark(const QPalette& palette);

}  // namespace tralune::ui
