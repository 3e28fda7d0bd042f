#include <QTest>
#include <QWidget>
#include <atomic>
#include <functional>
#include <thread>

#include "ui/presentation/FloatingPanel.h"
#include "ui/shell/OwnPanels.h"

using namespace tralune;

// Hiding the panels for a screen grab, from the grabbing thread as the X11 capture calls it.
class OwnPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void aGrabOnAnotherThreadHidesShownPanelsAndShowsThemAgain() {
        ui::FloatingPanel shown(PanelConfiguration::popup());
        ui::FloatingPanel hiddenBefore(PanelConfiguration::outline());
        QWidget document;
        shown.show();
        document.show();

        std::atomic<bool> hidden{false};
        std::atomic<bool> grabbed{false};
        std::thread grab([&] {
            auto restore = ui::hideFloatingPanels();
            hidden = true;
            while (!grabbed) std::this_thread::yield();  // the picture is taken meanwhile
            restore();
        });
        // The GUI thread keeps turning while the grab waits for it.
        QTRY_VERIFY(hidden.load());
        QVERIFY(!shown.isVisible());
        grabbed = true;
        grab.join();
        QTRY_VERIFY(shown.isVisible());
        QVERIFY(!hiddenBefore.isVisible());  // never shown, so not shown afterwards either
        QVERIFY(document.isVisible());       // other windows are left alone
    }

    void onTheGuiThreadItHidesAtOnce() {
        ui::FloatingPanel shown(PanelConfiguration::regionOverlay());
        shown.show();
        auto restore = ui::hideFloatingPanels();
        QVERIFY(!shown.isVisible());
        restore();
        QVERIFY(shown.isVisible());
    }
};

QTEST_MAIN(OwnPanelsTest)
#include "OwnPanelsTest.moc"
