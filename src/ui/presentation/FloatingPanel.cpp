#include "ui/presentation/FloatingPanel.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QTimer>

#include "ui/presentation/ScreenSpace.h"

namespace tralune::ui {

FloatingPanel::FloatingPanel(const PanelConfiguration& config) : QWidget(nullptr), config_(config) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus;
    if (!config.hasShadow) flags |= Qt::NoDropShadowWindowHint;
    if (!config.canBecomeKey()) flags |= Qt::WindowTransparentForInput;
    // Levels above floating sit over menus and docks where the window manager honours it.
    if (config.level >= PanelConfiguration::kPopUpMenuLevel) flags |= Qt::BypassWindowManagerHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, config.ignoresMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

FloatingPanel::~FloatingPanel() {
    // A pending completion still runs: its owner may be waiting for it to order out or let go.
    releaseCompletion();
}

QEasingCurve FloatingPanel::curveFor(std::optional<CubicTiming> timing) {
    if (!timing) return QEasingCurve(QEasingCurve::InOutQuad);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(timing->c1.x, timing->c1.y),
                                QPointF(timing->c2.x, timing->c2.y), QPointF(1, 1));
    return curve;
}

namespace {
FloatingPanel::WorkspaceHook& everyWorkspaceHook() {
    static FloatingPanel::WorkspaceHook hook;
    return hook;
}
}  // namespace

void FloatingPanel::setEveryWorkspaceHook(WorkspaceHook hook) {
    everyWorkspaceHook() = std::move(hook);
}

void FloatingPanel::fadeIn(Duration duration, std::optional<CubicTiming> timing) {
    if (!isVisible()) {
        setWindowOpacity(0);
        // Windows the window manager leaves alone are on every workspace already; the others
        // are put there each time they are mapped (a window manager forgets it on unmapping).
        const bool managed = !(windowFlags() & Qt::BypassWindowManagerHint);
        if (managed && config_.joinsAllSpaces && everyWorkspaceHook()) {
            winId();
            everyWorkspaceHook()(*this);
        }
        show();
        if (managed && config_.joinsAllSpaces && everyWorkspaceHook()) everyWorkspaceHook()(*this);
        raise();
    }
    animateTo(1, duration, curveFor(timing));
}

void FloatingPanel::fadeOut(Duration duration, std::function<void()> completion) {
    animateTo(0, duration, QEasingCurve(QEasingCurve::InOutQuad));
    completion_ = std::move(completion);
}

void FloatingPanel::animateTo(double opacity, Duration duration, const QEasingCurve& curve) {
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
    }
    releaseCompletion();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    if (ms <= 0) {
        setWindowOpacity(opacity);
        QTimer::singleShot(0, this, [this] { releaseCompletion(); });
        return;
    }
    auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setStartValue(windowOpacity());
    animation->setEndValue(opacity);
    animation->setDuration(static_cast<int>(ms));
    animation->setEasingCurve(curve);
    connect(animation, &QPropertyAnimation::finished, this, [this, animation] {
        animation->deleteLater();
        releaseCompletion();
    });
    animation_ = animation;
    animation->start();
}

void FloatingPanel::releaseCompletion() {
    if (!completion_) return;
    // Not run here: the completion may let go of this panel.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [completion = std::move(completion_)] { completion(); });
    completion_ = nullptr;
}

void FloatingPanel::orderOut() {
    if (animation_) animation_->stop();
    hide();
}

void FloatingPanel::makeKey() {
    if (!config_.canBecomeKey()) return;
    // Refusing the focus keeps the panel from taking it when shown; taking the keys lifts that.
    if (windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
        if (shown) show();
    }
    activateWindow();
}

void FloatingPanel::setContent(QWidget* content) {
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(rect());
        content_->show();
    }
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

void setPanelFrame(FloatingPanel& panel, const Rect& frame, bool redisplay) {
    panel.setGeometry(toWindowGeometry(frame));
    if (redisplay && panel.isVisible()) panel.repaint();
}

Rect panelFrame(const FloatingPanel& panel) {
    return fromWindowGeometry(panel.geometry());
}

}  // namespace tralune::ui
