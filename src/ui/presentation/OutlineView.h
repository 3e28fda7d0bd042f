#pragma once

#include <QWidget>
#include <optional>

#include "core/platform/PanelSurface.h"

namespace tralune::ui {

// Draws the paragraph outline the core shaped, in the accent colour.
class OutlineView final : public QWidget {
    Q_OBJECT
public:
    explicit OutlineView(QWidget* parent = nullptr);

    void setShape(const OutlineShape& shape);
    const std::optional<OutlineShape>& shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<OutlineShape> shape_;
};

}  // namespace tralune::ui
