#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "core/platform/Geometry.h"

namespace tralune::ui {

// What the sample document shows, at top-left-origin global frames (the simulated
// accessibility tree's own frames).
struct SampleDocumentContent {
    struct Line {
        QString text;
        Rect frame;
    };
    struct Picture {
        QString description;
        Rect frame;
    };
    QString title;
    Rect frame;
    std::vector<Line> lines;
    std::vector<Picture> pictures;
};

// The demo's stand-in application window: each line of text painted in its own frame, so that
// the outline and the popup land on the visible words. Characters sit on the fixed grid the
// simulated text view measures with.
class SampleDocumentWindow final : public QWidget {
public:
    explicit SampleDocumentWindow(SampleDocumentContent content);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPicture(class QPainter& painter, const QRectF& frame) const;
    QRectF local(const Rect& global) const;

    SampleDocumentContent content_;
};

}  // namespace tralune::ui
