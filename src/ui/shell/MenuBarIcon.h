#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

#include "core/shell/StatusMenu.h"

namespace tralune::ui {

// The status item's 18 × 18 point icon: the pointer arrow with two eyes, filled when active,
// outlined when paused, with a dot at the top right when badged; an exclamation bubble while the
// accessibility permission is missing. Drawn in one colour, like a template image, so that it
// follows the panel's light or dark appearance.
namespace MenuBarIcon {

constexpr double kSize = 18;

QImage image(bool paused, bool badged, const QColor& color, qreal devicePixelRatio = 2);
QImage needsPermissionImage(const QColor& color, qreal devicePixelRatio = 2);
QImage image(const MenuBarLook& look, const QColor& color, qreal devicePixelRatio = 2);
// Both appearances' pixmaps for a tray.
QIcon icon(const MenuBarLook& look, const QColor& color);

}  // namespace MenuBarIcon

}  // namespace tralune::ui
