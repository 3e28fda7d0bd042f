#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <thread>

#include "ui/runtime/QtMainQueue.h"
#include "ui/shell/TrayAgent.h"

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
        TimerHandle keep = queue.postAfter(std::chrono::milliseconds(10), [&] { ++fired; });
        TimerHandle drop = queue.postAfter(std::chrono::milliseconds(10), [&] { ++cancelled; });
        drop.cancel();
        QTRY_COMPARE(fired, 1);
        QTest::qWait(30);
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
        QTest::qWait(40);
        QCOMPARE(ticks, 3);
    }

    void trayAgentRunsWithoutATrayHost() {
        ui::TrayAgent agent;  // the offscreen platform has no tray
        QVERIFY(!agent.hasIcon());
    }
};

QTEST_MAIN(QtMainQueueTest)
#include "QtMainQueueTest.moc"
