#pragma once

#include <QColor>
#include <QPalette>

namespace tralune::ui {

// The graded foreground colours the panels draw with: the palette's text colour at decreasing
// alpha, so light and dark appearances both follow the palette.
enum class Tone { primary, secondary, tertiary, quaternary };

QColor toneColor(const QPalette& palette, Tone tone);
QColor accentColor(const QPalette& palette);
// The hairline around cards, and the translucent fill of cards and bars.
QColor separatorColor(const QPalette& palette);
QColor materialColor(const QPalette& palette);
bool isDark(const QPalette& palette);

}  // namespace tralune::ui
