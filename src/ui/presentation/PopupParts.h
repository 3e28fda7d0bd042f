#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "core/presentation/PopupModel.h"

class QSequentialAnimationGroup;
class QVariantAnimation;

namespace tralune::ui {

// A key symbol and its label, both tertiary; one element for accessibility.
class HintView final : public QWidget {
    Q_OBJECT
public:
    explicit HintView(const Hint& hint, QWidget* parent = nullptr);
    const Hint& hint() const { return hint_; }

private:
    Hint hint_;
};

// One language chip: the whole rounded rectangle clicks.
class ChipButton final : public QAbstractButton {
    Q_OBJECT
public:
    ChipButton(const PopupModel::Chip& chip, QWidget* parent = nullptr);
    const PopupModel::Chip& chip() const { return chip_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PopupModel::Chip chip_;
};

// The pulsing placeholder bars.
class SkeletonLinesView final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double pulse READ pulse WRITE setPulse)
public:
    static constexpr double kPadding = 3;
    static constexpr double kCornerRadius = 3;
    static constexpr double kDimmest = 0.45;
    static constexpr int kPulseMs = 900;

    explicit SkeletonLinesView(const SkeletonLines& lines, QWidget* parent = nullptr);
    const SkeletonLines& lines() const { return lines_; }
    // The bars as drawn at the current width.
    std::vector<QRectF> barRects() const;
    double pulse() const { return pulse_; }
    void setPulse(double pulse);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    // The running cycle between 1.0 and 0.45.
    QSequentialAnimationGroup* pulseAnimation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkeletonLines lines_;
    double pulse_ = 1;
    QSequentialAnimationGroup* animation_ = nullptr;
};

// The translation: one selectable label per block, `spacing` apart, wrapped lines `spacing`
// apart too.
class TranslationTextView final : public QWidget {
    Q_OBJECT
public:
    TranslationTextView(double fontSize, double spacing, QWidget* parent = nullptr);
    // Reuses the labels it has, so that streaming does not rebuild the whole text.
    void setBlocks(const std::vector<std::string>& blocks);
    std::vector<QLabel*> labels() const { return labels_; }

private:
    double fontSize_;
    double spacing_;
    std::vector<QLabel*> labels_;
};

// The copy button: the "⌘C Copy" hint, or a check mark and "Copied" while confirming; the two
// cross over in 0.15 s.
class CopyButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSwitchMs = 150;

    explicit CopyButton(QWidget* parent = nullptr);
    void setCopied(bool copied);
    bool copied() const { return copied_; }
    QSize sizeHint() const override;
    QVariantAnimation* switchAnimation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintHint(QPainter& painter, double opacity);
    void paintCopied(QPainter& painter, double opacity);

    bool copied_ = false;
    double progress_ = 0;  // 0 shows the hint, 1 the confirmation
    QVariantAnimation* animation_;
};

}  // namespace tralune::ui
