#pragma once

#include <QWidget>

namespace tralune::ui {

// The rounded, translucent card the popup lives on: a solid translucent fill (no blur behind is
// offered to Qt windows here) with a half-point separator border. Its content fills it and is
// clipped to the rounded shape.
class MaterialContainer final : public QWidget {
    Q_OBJECT
public:
    MaterialContainer(double cornerRadius, QWidget* content);

    double cornerRadius() const { return cornerRadius_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double cornerRadius_;
    QWidget* content_;
};

// A new container of `cornerRadius` around `content`, which it takes over.
MaterialContainer* materialContainer(double cornerRadius, QWidget* content);

}  // namespace tralune::ui
