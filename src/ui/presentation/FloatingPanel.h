#pragma once

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/platform/PanelSurface.h"

namespace tralune::ui {

// A frameless, always-on-top tool window that never takes the keyboard focus from the
// application the user is in; translucent, without window-manager animation. Its opacity fades.
// Panels that ignore the mouse let every click through to the windows below.
class FloatingPanel final : public QWidget {
    Q_OBJECT
public:
    explicit FloatingPanel(const PanelConfiguration& config);
    ~FloatingPanel() override;

    const PanelConfiguration& configuration() const { return config_; }

    // When hidden: opacity 0 and shown without activating; then to opacity 1 from where it is.
    // Without a timing, the platform's ease-in-out. A fade-in ends a fade-out in progress.
    void fadeIn(Duration duration, std::optional<CubicTiming> timing);
    // To opacity 0; then `completion` runs on the event loop, also when a later fade stopped
    // this one. The panel stays shown.
    void fadeOut(Duration duration, std::function<void()> completion);
    void orderOut();
    void makeKey();

    // Replaces the content; the panel owns it and sizes it to itself.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // The fade in progress; null when none runs.
    QPropertyAnimation* fadeAnimation() const { return animation_.data(); }
    static QEasingCurve curveFor(std::optional<CubicTiming> timing);

    // How the platform puts a window on every workspace (Qt has no word for it); called each
    // time a panel that the window manager handles is shown.
    using WorkspaceHook = std::function<void(QWidget& window)>;
    static void setEveryWorkspaceHook(WorkspaceHook hook);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void animateTo(double opacity, Duration duration, const QEasingCurve& curve);
    // Hands a stopped or ended fade-out's completion to the event loop.
    void releaseCompletion();

    PanelConfiguration config_;
    QPointer<QPropertyAnimation> animation_;
    std::function<void()> completion_;
    QWidget* content_ = nullptr;
};

// The panel-surface port over a floating panel, shared by the three kinds of panel.
template <class Port>
class FloatingPanelSurface : public Port {
public:
    explicit FloatingPanelSurface(const PanelConfiguration& config)
        : panel_(new FloatingPanel(config)) {}
    ~FloatingPanelSurface() override { delete panel_.data(); }

    void setFrame(Rect frame, bool redisplay) override;
    Rect frame() const override;
    bool isVisible() const override { return panel_ && panel_->isVisible(); }
    void fadeIn(Duration duration, std::optional<CubicTiming> timing) override {
        if (panel_) panel_->fadeIn(duration, timing);
    }
    void fadeOut(Duration duration, std::function<void()> completion) override {
        if (panel_) panel_->fadeOut(duration, std::move(completion));
    }
    void orderOut() override {
        if (panel_) panel_->orderOut();
    }
    void makeKey() override {
        if (panel_) panel_->makeKey();
    }

    FloatingPanel* panel() const { return panel_.data(); }

private:
    QPointer<FloatingPanel> panel_;
};

// Both halves of the frame conversion live in ScreenSpace; these only forward.
void setPanelFrame(FloatingPanel& panel, const Rect& frame, bool redisplay);
Rect panelFrame(const FloatingPanel& panel);

template <class Port>
void FloatingPanelSurface<Port>::setFrame(Rect frame, bool redisplay) {
    if (panel_) setPanelFrame(*panel_, frame, redisplay);
}

template <class Port>
Rect FloatingPanelSurface<Port>::frame() const {
    return panel_ ? panelFrame(*panel_) : Rect();
}

}  // namespace tralune::ui
