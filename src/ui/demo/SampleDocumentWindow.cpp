#include "ui/demo/SampleDocumentWindow.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tralune::ui {

namespace {
constexpr double kTitleBarHeight = 34;
}

SampleDocumentWindow::SampleDocumentWindow(SampleDocumentContent content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), content_(std::move(content)) {
    setWindowTitle(content_.title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const Rect& f = content_.frame;
    setGeometry(QRect(int(f.minX()), int(f.minY()), int(f.width()), int(f.height())));
}

QRectF SampleDocumentWindow::local(const Rect& global) const {
    return {global.minX() - content_.frame.minX(), global.minY() - content_.frame.minY(),
            global.width(), global.height()};
}

void SampleDocumentWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(252, 251, 248));

    // A title bar of its own: the window is frameless so that its frame is exactly the
    // simulated window's.
    const QRectF bar(0, 0, width(), kTitleBarHeight);
    painter.fillRect(bar, QColor(232, 230, 226));
    painter.setPen(QColor(200, 197, 192));
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());
    for (int i = 0; i < 3; ++i) {
        static const QColor dots[] = {{236, 95, 87}, {245, 190, 79}, {98, 196, 84}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(dots[i]);
        painter.drawEllipse(QPointF(18 + 20 * i, kTitleBarHeight / 2), 6, 6);
    }
    QFont titleFont = font();
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(QColor(70, 68, 64));
    painter.drawText(bar, Qt::AlignCenter, content_.title);
    painter.setPen(QColor(200, 197, 192));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));

    // Each character in its grid cell, as the simulated text view measures it.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    painter.setPen(QColor(34, 34, 34));
    for (const auto& line : content_.lines) {
        if (line.text.isEmpty()) continue;
        const QRectF frame = local(line.frame);
        const double cell = frame.width() / line.text.size();
        mono.setPixelSize(int(std::min(frame.height() * 0.62, cell * 1.6)));
        painter.setFont(mono);
        const QFontMetricsF metrics(mono);
        const double baseline =
            frame.top() + (frame.height() + metrics.ascent() - metrics.descent()) / 2;
        for (qsizetype i = 0; i < line.text.size(); ++i) {
            const QString ch(line.text[i]);
            const double x =
                frame.left() + cell * double(i) + (cell - metrics.horizontalAdvance(ch)) / 2;
            painter.drawText(QPointF(x, baseline), ch);
        }
    }
    for (const auto& picture : content_.pictures) paintPicture(painter, local(picture.frame));
}

// A street sign in a photo-like frame: something with text in it for the screenshot gesture.
void SampleDocumentWindow::paintPicture(QPainter& painter, const QRectF& frame) const {
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0, QColor(126, 178, 221));
    sky.setColorAt(1, QColor(214, 232, 244));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(frame, 6, 6);
    painter.setBrush(QColor(120, 120, 124));
    painter.drawRect(QRectF(frame.center().x() - 4, frame.center().y(), 8, frame.height() / 2));

    const QRectF sign(frame.left() + frame.width() * 0.12, frame.top() + frame.height() * 0.16,
                      frame.width() * 0.76, frame.height() * 0.42);
    painter.setBrush(QColor(22, 96, 60));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRoundedRect(sign, 8, 8);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(int(sign.height() * 0.28));
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.drawText(sign.adjusted(8, 6, -8, -sign.height() / 2), Qt::AlignCenter,
                     QStringLiteral("Marché central"));
    f.setBold(false);
    f.setPixelSize(int(sign.height() * 0.22));
    painter.setFont(f);
    painter.drawText(sign.adjusted(8, sign.height() / 2, -8, -6), Qt::AlignCenter,
                     QStringLiteral("Gare  →  400 m"));
}

}  // namespace tralune::ui
