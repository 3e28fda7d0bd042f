#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/capture/RegionGestures.h"
#include "core/capture/RegionModel.h"
#include "core/runtime/Signal.h"

class QPainterPath;

namespace tralune::ui {

class RegionToolbar;
class StateMessageView;

// Everything dimmed but the selection: the overlay's rectangle and the selection's rounded
// rectangle, filled with the even-odd rule.
struct DimmedSurroundings {
    static constexpr double kOpacity = 0.22;
    static constexpr double kCornerRadius = 4;
    Rect hole;
    QPainterPath path(const QRectF& overlay) const;
};

// The region overlay over one screen, in the screen's local top-left space: the dim, the
// selection box with its handles and state message, and the toolbar. Presses go to the core's
// gestures: a handle resizes, the inside moves, the dimmed area draws (a click cancels).
class RegionOverlayView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBorderWidth = 3;
    static constexpr double kDashWidth = 1.5;
    static constexpr double kMessageMargin = 12;

    explicit RegionOverlayView(RegionModel& model, QWidget* parent = nullptr);
    ~RegionOverlayView() override;

    const RegionOverlayGestures& gestures() const { return gestures_; }
    RegionToolbar* toolbar() const { return toolbar_; }
    StateMessageView* stateMessage() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void stateChanged();
    void placeChildren();

    RegionModel& model_;
    RegionOverlayGestures gestures_;
    RegionToolbar* toolbar_;
    StateMessageView* message_ = nullptr;
    // The drag in progress.
    std::optional<RegionOverlayGestures::Grab> grab_;
    QPointF pressAt_;
    bool dragged_ = false;
    std::vector<ScopedConnection> connections_;
};

}  // namespace tralune::ui
