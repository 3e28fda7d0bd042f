#include "ui/region/RegionOverlayView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/presentation/ScreenSpace.h"
#include "ui/region/RegionOverlayParts.h"

namespace tralune::ui {

namespace {
using Grab = RegionOverlayGestures::Grab;

// Moves and resizes wait for the pointer to travel this far; drawing starts at once.
constexpr double kMinimumDrag = 1;
}  // namespace

QPainterPath DimmedSurroundings::path(const QRectF& overlay) const {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(overlay);
    path.addRoundedRect(toQt(hole), kCornerRadius, kCornerRadius);
    return path;
}

RegionOverlayView::RegionOverlayView(RegionModel& model, QWidget* parent)
    : QWidget(parent), model_(model), gestures_(model) {
    setObjectName("regionOverlay");
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
    setMouseTracking(false);
    toolbar_ = new RegionToolbar(model_, this);

    connections_.emplace_back(model_.rect.observe([this](const Rect&) { placeChildren(); }));
    connections_.emplace_back(model_.state.observe([this](const auto&) { stateChanged(); }));
    connections_.emplace_back(model_.bounds.observe([this](const Size& s) {
        resize(static_cast<int>(std::ceil(s.width)), static_cast<int>(std::ceil(s.height)));
        placeChildren();
    }));
    const Size bounds = model_.bounds.get();
    resize(static_cast<int>(std::ceil(bounds.width)), static_cast<int>(std::ceil(bounds.height)));
    stateChanged();
}

RegionOverlayView::~RegionOverlayView() = default;

void RegionOverlayView::stateChanged() {
    toolbar_->refresh();
    const auto message = model_.stateMessage();
    if (!message || !message_ || message_->message() != *message) {
        if (message_) {
            message_->hide();
            message_->deleteLater();
            message_ = nullptr;
        }
        if (message) {
            message_ = new StateMessageView(*message, model_, this);
            message_->show();
        }
    }
    placeChildren();
}

void RegionOverlayView::placeChildren() {
    const Rect& r = model_.rect.get();
    const Point origin = model_.toolbarOrigin();
    toolbar_->adjustSize();
    toolbar_->move(static_cast<int>(std::lround(origin.x)),
                   static_cast<int>(std::lround(origin.y)));
    toolbar_->raise();
    if (message_) {
        const int available = std::max(0, static_cast<int>(r.width() - 2 * kMessageMargin));
        const QSize hint = message_->sizeHint();
        const int width = std::min(hint.width(), available);
        const int height =
            message_->hasHeightForWidth() ? message_->heightForWidth(width) : hint.height();
        message_->setGeometry(static_cast<int>(std::lround(r.midX() - width / 2.0)),
                              static_cast<int>(std::lround(r.midY() - height / 2.0)), width,
                              height);
    }
    update();
}

void RegionOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Rect& r = model_.rect.get();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, DimmedSurroundings::kOpacity));
    painter.drawPath(DimmedSurroundings{r}.path(QRectF(rect())));

    // Both borders lie inside the selection's edge.
    const QRectF box = toQt(r);
    painter.setBrush(Qt::NoBrush);
    const double r4 = DimmedSurroundings::kCornerRadius;
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.35), kBorderWidth));
    painter.drawRoundedRect(
        box.adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2), r4,
        r4);
    QPen dash(Qt::white, kDashWidth);
    // Qt measures dashes in pen widths: 6 on, 4 off points.
    dash.setDashPattern({6 / kDashWidth, 4 / kDashWidth});
    painter.setPen(dash);
    painter.drawRoundedRect(
        box.adjusted(kDashWidth / 2, kDashWidth / 2, -kDashWidth / 2, -kDashWidth / 2), r4, r4);

    const double handle = RegionOverlayGestures::kHandleSize;
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.3), 0.5));
    painter.setBrush(Qt::white);
    for (auto corner : RegionOverlayGestures::kCorners) {
        const Point c = RegionOverlayGestures::handleCenter(corner, r.size);
        painter.drawEllipse(QPointF(r.minX() + c.x, r.minY() + c.y), handle / 2 - 0.25,
                            handle / 2 - 0.25);
    }
}

void RegionOverlayView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressAt_ = event->position();
    dragged_ = false;
    grab_ = RegionOverlayGestures::grabAt(model_.rect.get(), fromQt(pressAt_));
}

void RegionOverlayView::mouseMoveEvent(QMouseEvent* event) {
    if (!grab_) return;
    const QPointF at = event->position();
    const Size translation{at.x() - pressAt_.x(), at.y() - pressAt_.y()};
    switch (grab_->kind) {
        case Grab::Kind::draw:
            gestures_.drawChanged(fromQt(pressAt_), fromQt(at));
            return;
        case Grab::Kind::move:
        case Grab::Kind::resize:
            if (!dragged_ && std::hypot(translation.width, translation.height) < kMinimumDrag) {
                return;
            }
            dragged_ = true;
            if (grab_->kind == Grab::Kind::move) {
                gestures_.moveChanged(translation);
            } else {
                gestures_.resizeChanged(grab_->corner, translation);
            }
            return;
    }
}

void RegionOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    if (!grab_ || event->button() != Qt::LeftButton) return;
    const Grab grab = *grab_;
    grab_.reset();
    switch (grab.kind) {
        case Grab::Kind::draw:
            gestures_.drawEnded();
            break;
        case Grab::Kind::move:
            gestures_.moveEnded();
            break;
        case Grab::Kind::resize:
            gestures_.resizeEnded();
            break;
    }
}

}  // namespace tralune::ui
