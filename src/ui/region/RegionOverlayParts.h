#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "core/capture/RegionModel.h"

class QLabel;
class QVariantAnimation;

namespace tralune::ui {

// A small indeterminate progress ring.
class Spinner final : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {12, 12}; }
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Turns only while shown, so that a hidden spinner costs nothing.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double angle_ = 0;
    QVariantAnimation* turn_;
};

// A plain button whose label is a row of widgets, padded 10 × 5, 6 apart. One that is not
// usable ignores clicks but keeps its colours: its look is the owner's (an opacity, a spinner).
class RowButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit RowButton(QWidget* parent = nullptr);
    void addToRow(QWidget* widget);
    void setUsable(bool usable) { usable_ = usable; }
    bool isUsable() const { return usable_; }
    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool usable_ = true;
};

// The text in the selection saying why nothing can be captured, with its action's button.
class StateMessageView final : public QWidget {
    Q_OBJECT
public:
    StateMessageView(const RegionModel::StateMessage& message, RegionModel& model,
                     QWidget* parent = nullptr);
    const RegionModel::StateMessage& message() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RegionModel::StateMessage message_;
};

// Confirm ("↩ Translate" or a spinner), a divider, cancel ("esc Cancel"), on a capsule.
class RegionToolbar final : public QWidget {
    Q_OBJECT
public:
    RegionToolbar(RegionModel& model, QWidget* parent = nullptr);
    // Follows the model's state: spinner, enabled, opacity.
    void refresh();

    RowButton* confirmButton() const { return confirm_; }
    RowButton* cancelButton() const { return cancel_; }
    Spinner* spinner() const { return spinner_; }
    double confirmOpacity() const { return confirmOpacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RegionModel& model_;
    RowButton* confirm_;
    RowButton* cancel_;
    QLabel* returnKey_;
    Spinner* spinner_;
    double confirmOpacity_ = 1;
};

}  // namespace tralune::ui
