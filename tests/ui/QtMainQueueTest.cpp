#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <thread>

#include "ui/runtime/QtMainQueue.h"

using namespace tralune;

class QtMainQueueTest : public QObject {
    Q_OBJECT
private slots:
    void postedWorkRunsOnTheGuiThreadInOrder() {
        ui::QtMainQueue queue;
        QStringList ran;
        std::thread other(
            [&] { queue.post([&] { ran << (queue.isMainThread() ? "main-a" : "wrong"); }); });
        other.join();
        queue.post([&] { ran << "main-b"; });
        QTRY_COMPARE(ran, (QStringList{"main-a", "main-b"}));
    }

    void delayedWorkCanBeCancelled() {
        ui::QtMainQueue queue;
        int fired = 0, cancelled = 0;
        bool later = false;
        TimerHandle keep = queue.postAfter(std::chrono::milliseconds(10), [&] { ++fired; });
        TimerHandle drop = queue.postAfter(std::chrono::milliseconds(10), [&] { ++cancelled; });
        // Fires after the cancelled one was due, so no fixed wait is needed.
        queue.postAfter(std::chrono::milliseconds(30), [&] { later = true; });
        drop.cancel();
        QTRY_VERIFY(later);
        QCOMPARE(fired, 1);
        QCOMPARE(cancelled, 0);
        QVERIFY(!keep.isActive());
    }

    void repeatingTimerStopsWhenCancelled() {
        ui::QtMainQueue queue;
        int ticks = 0;
        TimerHandle handle;
        handle = queue.repeating(std::chrono::milliseconds(5), std::chrono::milliseconds(0), [&] {
            if (++ticks == 3) handle.cancel();
        });
        QTRY_COMPARE(ticks, 3);
        // Eight more intervals pass before this fires; a live timer would have ticked meanwhile.
        bool later = false;
        queue.postAfter(std::chrono::milliseconds(40), [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(ticks, 3);
    }
};

QTEST_MAIN(QtMainQueueTest)
#include "QtMainQueueTest.moc"
