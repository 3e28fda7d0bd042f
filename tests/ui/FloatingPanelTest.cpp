#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTest>

#include "UiTestSupport.h"
#include "core/presentation/HighlightOverlay.h"
#include "ui/presentation/FloatingPanel.h"
#include "ui/presentation/OutlineView.h"
#include "ui/presentation/QtPanels.h"

using namespace tralune;

Q_DECLARE_METATYPE(tralune::PanelConfiguration)

namespace {
// Ends the fade in progress as if its time had passed, and lets posted work run.
void finishFade(ui::FloatingPanel& panel) {
    if (auto* fade = panel.fadeAnimation()) fade->setCurrentTime(fade->duration());
    QCoreApplication::processEvents();
}
}  // namespace

class FloatingPanelTest : public QObject {
    Q_OBJECT
private slots:
    void windowNeverTakesTheFocusAndOnlyTheOutlineLetsClicksThrough_data() {
        QTest::addColumn<PanelConfiguration>("config");
        QTest::addColumn<bool>("clickThrough");
        QTest::newRow("popup") << PanelConfiguration::popup() << false;
        QTest::newRow("outline") << PanelConfiguration::outline() << true;
        QTest::newRow("overlay") << PanelConfiguration::regionOverlay() << false;
    }
    void windowNeverTakesTheFocusAndOnlyTheOutlineLetsClicksThrough() {
        QFETCH(PanelConfiguration, config);
        QFETCH(bool, clickThrough);
        ui::FloatingPanel panel(config);
        const Qt::WindowFlags flags = panel.windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(panel.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(panel.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(flags.testFlag(Qt::WindowTransparentForInput), clickThrough);
        QCOMPARE(flags.testFlag(Qt::NoDropShadowWindowHint), !config.hasShadow);
        QCOMPARE(panel.testAttribute(Qt::WA_TransparentForMouseEvents), clickThrough);
    }

    // The popup and the overlay bypass the window manager and are everywhere anyway; the outline
    // is managed, so it is put on every workspace each time it is shown.
    void onlyManagedPanelsAskForEveryWorkspace_data() {
        QTest::addColumn<PanelConfiguration>("config");
        QTest::addColumn<bool>("asks");
        QTest::newRow("popup") << PanelConfiguration::popup() << false;
        QTest::newRow("outline") << PanelConfiguration::outline() << true;
        QTest::newRow("overlay") << PanelConfiguration::regionOverlay() << false;
    }
    void onlyManagedPanelsAskForEveryWorkspace() {
        QFETCH(PanelConfiguration, config);
        QFETCH(bool, asks);
        int calls = 0;
        ui::FloatingPanel::setEveryWorkspaceHook([&](QWidget& window) {
            QVERIFY(window.testAttribute(Qt::WA_WState_Created));
            ++calls;
        });
        ui::FloatingPanel panel(config);
        panel.fadeIn(std::chrono::milliseconds(0), std::nullopt);
        panel.orderOut();
        panel.fadeIn(std::chrono::milliseconds(0), std::nullopt);
        ui::FloatingPanel::setEveryWorkspaceHook({});
        QCOMPARE(calls > 0, asks);
        if (asks) QCOMPARE(calls % 2, 0);  // before and after each mapping
    }

    void framesConvertFromBottomLeftPoints() {
        ui::FloatingPanel panel(PanelConfiguration::popup());
        const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
        ui::setPanelFrame(panel, Rect(100, 200, 300, 96), false);
        QCOMPARE(panel.geometry(), QRect(100, screenHeight - 296, 300, 96));
        QCOMPARE(ui::panelFrame(panel), Rect(100, 200, 300, 96));
    }

    void fadeInShowsTransparentThenRisesAlongTheGivenCurve() {
        ui::FloatingPanel panel(PanelConfiguration::popup());
        const CubicTiming timing{{0.25, 1.0}, {0.5, 1.0}};
        panel.fadeIn(milliseconds(160), timing);
        QVERIFY(panel.isVisible());
        QVERIFY(!panel.isActiveWindow());
        auto* fade = panel.fadeAnimation();
        QCOMPARE(fade->startValue().toDouble(), 0.0);
        QCOMPARE(fade->endValue().toDouble(), 1.0);
        QCOMPARE(fade->duration(), 160);
        QCOMPARE(fade->easingCurve(), ui::FloatingPanel::curveFor(timing));
        // Fast at first, then settling: an ease-out.
        QVERIFY(fade->easingCurve().valueForProgress(0.3) > 0.6);
        finishFade(panel);
        QCOMPARE(panel.windowOpacity(), 1.0);
        QCOMPARE(ui::FloatingPanel::curveFor(std::nullopt).type(), QEasingCurve::InOutQuad);
    }

    void fadeOutReportsCompletionAfterwardsAndKeepsThePanelShown() {
        ui::FloatingPanel panel(PanelConfiguration::popup());
        panel.fadeIn(milliseconds(0), std::nullopt);
        int done = 0;
        panel.fadeOut(milliseconds(120), [&] { ++done; });
        QCOMPARE(panel.fadeAnimation()->duration(), 120);
        QCOMPARE(done, 0);
        finishFade(panel);
        QCOMPARE(done, 1);
        QCOMPARE(panel.windowOpacity(), 0.0);
        QVERIFY(panel.isVisible());
        panel.orderOut();
        QVERIFY(!panel.isVisible());
    }

    void aLaterFadeStillRunsTheStoppedCompletionAndFadesFromWhereItWas() {
        ui::FloatingPanel panel(PanelConfiguration::popup());
        panel.fadeIn(milliseconds(0), std::nullopt);
        int done = 0;
        panel.fadeOut(milliseconds(100), [&] { ++done; });
        panel.fadeAnimation()->setCurrentTime(50);
        const double halfway = panel.windowOpacity();
        QVERIFY(halfway > 0 && halfway < 1);
        panel.fadeIn(milliseconds(100), std::nullopt);
        QCOMPARE(panel.fadeAnimation()->startValue().toDouble(), halfway);
        QCoreApplication::processEvents();
        QCOMPARE(done, 1);
        finishFade(panel);
        QCOMPARE(done, 1);
        QCOMPARE(panel.windowOpacity(), 1.0);
    }

    void outlineFollowsTheCoreShape() {
        ui::QtPanels panels;
        HighlightOverlay overlay(panels);
        overlay.show(Rect(50, 60, 200, 40));
        auto* panel = static_cast<ui::OutlinePanel*>(overlay.panel());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->frame(), Rect(46, 56, 208, 48));
        QCOMPARE(*panel->view()->shape(), HighlightOverlay::shapeFor(panel->frame()));
        QVERIFY(panel->panel()->windowFlags().testFlag(Qt::WindowTransparentForInput));
        finishFade(*panel->panel());
        const QImage image = panel->panel()->grab().toImage();
        QVERIFY(image.save(uitest::screenshotPath("outline")));
        // The stroke is opaque accent one point in; the inside is a faint wash.
        const QColor accent = panel->view()->palette().color(QPalette::Highlight);
        const QColor edge = image.pixelColor(image.width() / 2, 1);
        QVERIFY(std::abs(edge.hue() - accent.hue()) < 12 || accent.hue() < 0);
        QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2).alphaF() < 0.15);
    }
};

QTEST_MAIN(FloatingPanelTest)
#include "FloatingPanelTest.moc"
