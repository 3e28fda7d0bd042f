#include "ui/presentation/Palette.h"

#include <QVariant>
#include <QWidget>

namespace tralune::ui {

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor toneColor(const QPalette& palette, Tone tone) {
    QColor c = palette.color(QPalette::WindowText);
    switch (tone) {
        case Tone::primary:
            c.setAlphaF(0.88);
            break;
        case Tone::secondary:
            c.setAlphaF(0.6);
            break;
        case Tone::tertiary:
            c.setAlphaF(0.4);
            break;
        case Tone::quaternary:
            c.setAlphaF(isDark(palette) ? 0.2 : 0.12);
            break;
    }
    return c;
}

namespace {
constexpr const char* kToneProperty = "traluneTone";

void colour(QWidget* widget, const QPalette& base) {
    const QVariant tone = widget->property(kToneProperty);
    if (!tone.isValid()) return;
    const QColor color = toneColor(base, static_cast<Tone>(tone.toInt()));
    if (widget->palette().color(QPalette::WindowText) == color) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}
}  // namespace

void setTone(QWidget* widget, Tone tone) {
    widget->setProperty(kToneProperty, static_cast<int>(tone));
}

void applyTones(QWidget* root, const QPalette& base) {
    colour(root, base);
    for (QWidget* child : root->findChildren<QWidget*>()) colour(child, base);
}

QColor accentColor(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor separatorColor(const QPalette& palette) {
    QColor c = palette.color(QPalette::WindowText);
    c.setAlphaF(isDark(palette) ? 0.25 : 0.15);
    return c;
}

// Opaque: with no blur behind it, any see-through fill lets the paragraph under the popup show
// through its header and footer and makes both hard to read.
QColor materialColor(const QPalette& palette) {
    return palette.color(QPalette::Window);
}

}  // namespace tralune::ui
