#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "UiTestSupport.h"
#include "core/capture/RegionSelector.h"
#include "ui/presentation/QtPanels.h"
#include "ui/region/RegionOverlayParts.h"
#include "ui/region/RegionOverlayView.h"

using namespace tralune;
using State = RegionModel::State;

Q_DECLARE_METATYPE(State)

namespace {
struct Overlay {
    RegionModel model;
    std::unique_ptr<ui::RegionOverlayView> view;
    int confirms = 0, cancels = 0, permissions = 0, relaunches = 0;

    Overlay() {
        model.bounds = Size{800, 600};
        model.rect = Rect(200, 150, 300, 160);
        model.onConfirm = [this] { ++confirms; };
        model.onCancel = [this] { ++cancels; };
        model.onRequestPermission = [this] { ++permissions; };
        model.onRelaunch = [this] { ++relaunches; };
        view = std::make_unique<ui::RegionOverlayView>(model);
        view->show();
    }
};

struct Granted final : ScreenRecordingPermission {
    bool granted = true;
    bool isGranted() override { return granted; }
    bool request() override { return granted; }
    bool hasSettingsPage() const override { return false; }
    void openSettingsPage() override {}
};
}  // namespace

class RegionOverlayViewTest : public QObject {
    Q_OBJECT
private slots:
    void dragsGoToTheGestureUnderThePress_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<int>("cancels");
        // The selection is (200, 150, 300, 160).
        QTest::newRow("inside moves")
            << QPointF(300, 200) << QPointF(350, 180) << QRectF(250, 130, 300, 160) << 0;
        QTest::newRow("move stays on screen")
            << QPointF(300, 200) << QPointF(900, 200) << QRectF(500, 150, 300, 160) << 0;
        QTest::newRow("bottom-right handle")
            << QPointF(505, 315) << QPointF(545, 335) << QRectF(200, 150, 340, 180) << 0;
        QTest::newRow("top-left handle past the far corner")
            << QPointF(195, 145) << QPointF(795, 595) << QRectF(460, 286, 40, 24) << 0;
        QTest::newRow("dimmed area draws")
            << QPointF(600, 400) << QPointF(580, 410) << QRectF(580, 400, 40, 24) << 0;
        QTest::newRow("dimmed area outside a handle draws")
            << QPointF(188, 150) << QPointF(100, 100) << QRectF(100, 100, 88, 50) << 0;
        QTest::newRow("click cancels")
            << QPointF(50, 50) << QPointF(50, 50) << QRectF(200, 150, 300, 160) << 1;
        QTest::newRow("three points cancel")
            << QPointF(50, 50) << QPointF(53, 47) << QRectF(200, 150, 300, 160) << 1;
    }
    void dragsGoToTheGestureUnderThePress() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, selection);
        QFETCH(int, cancels);
        Overlay o;
        const QPointF mid = (from + to) / 2;
        uitest::drag(o.view.get(), {from, mid, to});
        const Rect r = o.model.rect.get();
        QCOMPARE(QRectF(r.minX(), r.minY(), r.width(), r.height()), selection);
        QCOMPARE(o.cancels, cancels);
        QVERIFY(!o.view->gestures().gestureStart());
        QVERIFY(!o.view->gestures().drawing());
    }

    void toolbarSitsAtItsOriginAndFollowsTheState_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("spinner");
        QTest::newRow("selecting") << State::selecting() << true << 1.0 << false;
        QTest::newRow("failed") << State::failed("Capture failed") << true << 1.0 << false;
        QTest::newRow("needsPermission") << State::needsPermission() << false << 0.45 << false;
        QTest::newRow("needsRelaunch") << State::needsRelaunch() << false << 0.45 << false;
        QTest::newRow("capturing") << State::capturing() << false << 1.0 << true;
    }
    void toolbarSitsAtItsOriginAndFollowsTheState() {
        QFETCH(State, state);
        QFETCH(bool, enabled);
        QFETCH(double, opacity);
        QFETCH(bool, spinner);
        Overlay o;
        o.model.state = state;
        auto* toolbar = o.view->toolbar();
        QCOMPARE(toolbar->pos(), QPoint(200, 320));  // 10 below the selection
        QCOMPARE(toolbar->confirmButton()->isUsable(), enabled);
        QCOMPARE(toolbar->confirmOpacity(), opacity);
        QCOMPARE(toolbar->spinner()->isVisibleTo(toolbar), spinner);
        QCOMPARE(toolbar->spinner()->isTurning(), spinner);
        QTest::mouseClick(toolbar->confirmButton(), Qt::LeftButton);
        QCOMPARE(o.confirms, enabled ? 1 : 0);
        QTest::mouseClick(toolbar->cancelButton(), Qt::LeftButton);
        QCOMPARE(o.cancels, 1);
        // A selection near the bottom takes its toolbar above it.
        o.model.rect = Rect(200, 500, 300, 80);
        QCOMPARE(toolbar->pos(), QPoint(200, 460));
    }

    void stateMessagesSitInsideTheSelectionWithTheirButton_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::newRow("selecting") << State::selecting() << QString() << QString();
        QTest::newRow("capturing") << State::capturing() << QString() << QString();
        QTest::newRow("needsPermission")
            << State::needsPermission()
            << QString("Capturing this area needs Screen Recording permission")
            << QString("Open System Settings");
        QTest::newRow("needsRelaunch")
            << State::needsRelaunch()
            << QString("Permission is on. It takes effect when Tralune reopens.")
            << QString("Reopen Tralune");
        QTest::newRow("failed") << State::failed("The capture failed.")
                                << QString("The capture failed.") << QString();
    }
    void stateMessagesSitInsideTheSelectionWithTheirButton() {
        QFETCH(State, state);
        QFETCH(QString, text);
        QFETCH(QString, button);
        Overlay o;
        o.model.state = state;
        auto* message = o.view->stateMessage();
        QCOMPARE(message != nullptr, !text.isEmpty());
        if (!message) return;
        QCOMPARE(message->findChild<QLabel*>("stateMessageText")->text(), text);
        const QRect selection(200, 150, 300, 160);
        QVERIFY(selection.adjusted(12, 12, -12, -12).contains(message->geometry()));
        QVERIFY(std::abs(message->geometry().center().x() - selection.center().x()) <= 1);
        auto* action = message->findChild<QPushButton*>("stateMessageButton");
        QCOMPARE(action != nullptr, !button.isEmpty());
        if (!action) return;
        QCOMPARE(action->text(), button);
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(o.permissions + o.relaunches, 1);
        // A press on the message is not a move of the selection.
        uitest::drag(message, {QPointF(3, 3), QPointF(30, 30)});
        QCOMPARE(o.model.rect.get(), Rect(200, 150, 300, 160));
    }

    void selectorShowsThePanelOverTheScreenWithTheCrosshair() {
        uitest::OneScreen screen = uitest::primaryScreen();
        const int h = uitest::screenHeight();
        Granted permission;
        ui::QtPanels panels;
        RegionSelector selector(screen, permission, panels);
        selector.begin({400, 300}, Rect(100, 100, 300, 200));
        auto* panel = static_cast<ui::RegionOverlayPanel*>(selector.panel());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->panel()->geometry(),
                 QRect(0, 0, int(screen.screens()[0].frame.size.width), h));
        QCOMPARE(panel->view()->size(), QSize(int(screen.screens()[0].frame.size.width), h));
        QCOMPARE(selector.model().rect.get(), Rect(100, h - 300, 300, 200));
        QCOMPARE(panel->cursorDepth(), 1);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QCOMPARE(panel->view()->cursor().shape(), Qt::CrossCursor);
        // Dragging on the view reaches the selector's model.
        uitest::drag(panel->view(), {QPointF(200, h - 250), QPointF(250, h - 270)});
        QCOMPARE(selector.model().rect.get(), Rect(150, h - 320, 300, 200));
        selector.end();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void screenshots() {
        Overlay o;
        o.view->resize(800, 600);
        QVERIFY(o.view->grab().save(uitest::screenshotPath("overlay-selecting")));
        o.model.state = State::needsPermission();
        QVERIFY(o.view->grab().save(uitest::screenshotPath("overlay-permission")));
        o.model.state = State::capturing();
        o.model.rect = Rect(20, 20, 400, 560);
        QVERIFY(o.view->grab().save(uitest::screenshotPath("overlay-capturing")));
    }
};

QTEST_MAIN(RegionOverlayViewTest)
#include "RegionOverlayViewTest.moc"
