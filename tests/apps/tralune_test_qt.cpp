// A Qt 6 window for the accessibility tests: a text edit with several paragraphs. Usage:
// tralune-test-qt [--at X,Y] [--print-geometry] [TEXT-FILE]. Prints "ready" once the window is
// drawn; with --print-geometry, then one line per paragraph: "paragraph N X Y WIDTH HEIGHT" in
// root-window pixels.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>

#include "TestText.h"

namespace {

class TextWindow final : public QTextEdit {
public:
    explicit TextWindow(bool printGeometry) : printGeometry_(printGeometry) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QTextEdit::paintEvent(event);
        if (announced_) return;
        announced_ = true;
        // After this frame, so that the layout the geometry comes from is the one on screen.
        QTimer::singleShot(0, this, [this] { announce(); });
    }

private:
    void announce() {
        std::printf("ready\n");
        if (printGeometry_) printParagraphs();
        std::fflush(stdout);
    }

    void printParagraphs() {
        auto* layout = document()->documentLayout();
        const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        int number = 0;
        for (auto block = document()->begin(); block.isValid(); block = block.next()) {
            if (block.text().isEmpty()) continue;
            const QRect rect = layout->blockBoundingRect(block).toAlignedRect().translated(-scroll);
            const QPoint origin = viewport()->mapToGlobal(rect.topLeft());
            std::printf("paragraph %d %d %d %d %d\n", ++number, origin.x(), origin.y(),
                        rect.width(), rect.height());
        }
    }

    bool printGeometry_;
    bool announced_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bool printGeometry = false;
    QPoint at(0, 0);
    QString path;
    const QStringList arguments = application.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--print-geometry")) {
            printGeometry = true;
        } else if (arguments[i] == QLatin1String("--at") && i + 1 < arguments.size()) {
            const QStringList xy = arguments[++i].split(QLatin1Char(','));
            bool okX = false, okY = false;
            if (xy.size() == 2) at = QPoint(xy[0].toInt(&okX), xy[1].toInt(&okY));
            if (!okX || !okY) {
                std::fprintf(stderr, "tralune-test-qt: --at takes X,Y\n");
                return 2;
            }
        } else {
            path = arguments[i];
        }
    }
    QString text = QString::fromUtf8(TRALUNE_TEST_TEXT);
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tralune-test-qt: cannot read %s\n", qPrintable(path));
            return 1;
        }
        text = QString::fromUtf8(file.readAll());
    }

    TextWindow window(printGeometry);
    window.setWindowTitle(QStringLiteral("Tralune Qt test"));
    window.setPlainText(text);
    window.resize(500, 360);
    window.move(at);
    window.show();
    return application.exec();
}
