#include <QAbstractButton>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QTest>
#include <QVariantAnimation>
#include <memory>

#include "UiTestSupport.h"
#include "core/presentation/PopupModel.h"
#include "core/presentation/PopupPanelController.h"
#include "ui/presentation/MaterialContainer.h"
#include "ui/presentation/PopupParts.h"
#include "ui/presentation/PopupView.h"
#include "ui/presentation/QtPanels.h"

using namespace tralune;
using Phase = PopupModel::Phase;

Q_DECLARE_METATYPE(Phase)

namespace {
std::vector<Language> languages(int n) {
    const auto& all = Language::all();
    return std::vector<Language>(all.begin(), all.begin() + n);
}

// Whether an element named `name` is shown in the view.
int shown(QWidget* view, const char* name) {
    int count = 0;
    for (QWidget* w : view->findChildren<QWidget*>(name)) count += w->isVisibleTo(view) ? 1 : 0;
    return count;
}

// The Qt panels, remembering the popup's.
struct RememberingPanels final : PanelFactory {
    ui::QtPanels qt;
    ui::PopupPanel* popup = nullptr;
    std::unique_ptr<PanelSurface> makePopupPanel(PopupModel& model,
                                                 const PanelConfiguration& config) override {
        auto panel = std::make_unique<ui::PopupPanel>(model, config);
        popup = panel.get();
        return panel;
    }
    std::unique_ptr<OutlineSurface> makeOutlinePanel(const PanelConfiguration& c) override {
        return qt.makeOutlinePanel(c);
    }
    std::unique_ptr<RegionOverlaySurface> makeRegionOverlayPanel(
        RegionModel& model, const PanelConfiguration& c) override {
        return qt.makeRegionOverlayPanel(model, c);
    }
};

// The view on its card, as the popup panel shows it.
struct Card {
    PopupModel model;
    std::unique_ptr<ui::MaterialContainer> card;
    ui::PopupView* view;
    std::vector<Size> reports;

    Card() {
        model.onSizeChange = [this](Size s) { reports.push_back(s); };
        view = new ui::PopupView(model);
        card.reset(ui::materialContainer(12, view));
        card->resize(view->naturalSize());
        card->show();
    }
    void fit() { card->resize(view->naturalSize()); }
    void save(const QString& name) {
        fit();
        QCoreApplication::processEvents();
        QVERIFY(card->grab().save(uitest::screenshotPath(name)));
    }
};
}  // namespace

class PopupViewTest : public QObject {
    Q_OBJECT
private slots:
    void chipsAndSwitchFollowTheTargets_data() {
        QTest::addColumn<int>("targets");
        QTest::addColumn<bool>("switchShown");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("three") << 3 << true;
    }
    void chipsAndSwitchFollowTheTargets() {
        QFETCH(int, targets);
        QFETCH(bool, switchShown);
        Card c;
        c.model.targets = languages(targets);
        if (targets > 0) c.model.selected = languages(targets).back();
        QCOMPARE(shown(c.view, "chip"), targets);
        QCOMPARE(shown(c.view, "languageChips"), targets > 0 ? 1 : 0);
        QCOMPARE(shown(c.view, "switchHint"), switchShown ? 1 : 0);
        QCOMPARE(shown(c.view, "copyButton"), 1);
        QCOMPARE(shown(c.view, "closeHint"), 1);
        const auto chips = c.view->findChildren<ui::ChipButton*>("chip");
        for (int i = 0; i < chips.size(); ++i) {
            QCOMPARE(chips[i]->chip().language, languages(targets)[i]);
            QCOMPARE(chips[i]->isChecked(), i == targets - 1);
        }
    }

    void sourceIndicatorPrefersTheBadgeOverTheImageSymbol() {
        Card c;
        c.model.isImage = true;
        QCOMPARE(shown(c.view, "imageSymbol"), 1);
        QCOMPARE(shown(c.view, "sourceBadge"), 0);
        c.model.sourceBadge = std::string("EN");
        QCOMPARE(shown(c.view, "imageSymbol"), 0);
        QCOMPARE(shown(c.view, "sourceBadge"), 1);
        QCOMPARE(shown(c.view, "sourceArrow"), 1);
        QCOMPARE(c.view->findChild<QLabel*>("sourceBadge")->text(), QString("EN"));
        c.model.sourceBadge = std::nullopt;
        c.model.isImage = false;
        QCOMPARE(shown(c.view, "imageSymbol") + shown(c.view, "sourceBadge"), 0);
        c.model.fromCache = true;
        QCOMPARE(shown(c.view, "saved"), 1);
        QCOMPARE(c.view->findChild<QLabel*>("saved")->toolTip(),
                 QString("Translated before; this result comes from your history"));
    }

    void longTextNoticeOnlyWhenDoneAndTruncated_data() {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<bool>("notice");
        QTest::newRow("done truncated") << Phase::done() << true << true;
        QTest::newRow("done whole") << Phase::done() << false << false;
        QTest::newRow("streaming") << Phase::streaming() << true << false;
        QTest::newRow("loading") << Phase::loading(2) << true << false;
        QTest::newRow("failed") << Phase::failed(TranslationError::offline()) << true << false;
        QTest::newRow("notice") << Phase::notice("Nothing here") << true << false;
    }
    void longTextNoticeOnlyWhenDoneAndTruncated() {
        QFETCH(Phase, phase);
        QFETCH(bool, truncated);
        QFETCH(bool, notice);
        Card c;
        c.model.text = std::string("Bonjour");
        c.model.truncated = truncated;
        c.model.phase = phase;
        QCOMPARE(shown(c.view, "longTextNotice"), notice ? 1 : 0);
        if (notice) {
            QCOMPARE(c.view->findChild<QLabel*>("longTextNotice")->text(),
                     QString("Long text: only the first 4000 characters were translated"));
        }
    }

    void failedShowsPartialTextAndTheRightButtons_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("partial");
        QTest::addColumn<bool>("openSettings");
        const std::vector<std::pair<const char*, TranslationError>> errors = {
            {"missingKey", TranslationError::missingKey(Provider::openAI)},
            {"unauthorized", TranslationError::unauthorized(Provider::deepSeek)},
            {"imageUnsupported", TranslationError::imageUnsupported("m")},
            {"server", TranslationError::server("boom")},
            {"rateLimited", TranslationError::rateLimited()},
            {"offline", TranslationError::offline()},
            {"timedOut", TranslationError::timedOut()},
            {"noTextInImage", TranslationError::noTextInImage()},
        };
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const bool settings = i < 3;
            QTest::newRow(errors[i].first) << int(i) << QString() << settings;
            QTest::newRow((std::string(errors[i].first) + " partial").c_str())
                << int(i) << QString("Hola") << settings;
        }
    }
    void failedShowsPartialTextAndTheRightButtons() {
        QFETCH(int, kind);
        QFETCH(QString, partial);
        QFETCH(bool, openSettings);
        const TranslationError errors[] = {
            TranslationError::missingKey(Provider::openAI),
            TranslationError::unauthorized(Provider::deepSeek),
            TranslationError::imageUnsupported("m"),
            TranslationError::server("boom"),
            TranslationError::rateLimited(),
            TranslationError::offline(),
            TranslationError::timedOut(),
            TranslationError::noTextInImage(),
        };
        Card c;
        int retries = 0, settings = 0;
        c.model.onRetry = [&] { ++retries; };
        c.model.onOpenSettings = [&] { ++settings; };
        c.model.text = partial.toStdString();
        c.model.phase = Phase::failed(errors[kind]);
        QCOMPARE(shown(c.view, "partialText"), partial.isEmpty() ? 0 : 1);
        QCOMPARE(c.view->findChild<QLabel*>("failureMessage")->text().toStdString(),
                 errors[kind].message());
        QCOMPARE(shown(c.view, "warning"), 1);
        QCOMPARE(shown(c.view, "openSettings"), openSettings ? 1 : 0);
        QCOMPARE(shown(c.view, "tryAgain"), 1);
        QTest::mouseClick(c.view->findChild<QPushButton*>("tryAgain"), Qt::LeftButton);
        QCOMPARE(retries, 1);
        if (openSettings) {
            QTest::mouseClick(c.view->findChild<QPushButton*>("openSettings"), Qt::LeftButton);
            QCOMPARE(settings, 1);
        }
    }

    void skeletonBarsFillTheWidthExceptAShortLastOne_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("one") << 1 << QList<double>{352};
        QTest::newRow("two") << 2 << QList<double>{352, 180};
        QTest::newRow("three") << 3 << QList<double>{352, 352, 180};
    }
    void skeletonBarsFillTheWidthExceptAShortLastOne() {
        QFETCH(int, lines);
        QFETCH(QList<double>, widths);
        Card c;  // 380 wide, 14 points on either side
        c.model.phase = Phase::loading(lines);
        c.fit();
        auto* skeleton = c.view->findChild<ui::SkeletonLinesView*>("skeleton");
        QVERIFY(skeleton);
        QCOMPARE(skeleton->width(), 352);
        QList<double> drawn;
        double lastBottom = 0;
        for (const QRectF& bar : skeleton->barRects()) {
            drawn << bar.width();
            QCOMPARE(bar.height(), 14 * 0.72);
            if (lastBottom > 0) QCOMPARE(bar.top() - lastBottom, 14 * 0.62);
            lastBottom = bar.bottom();
        }
        QCOMPARE(drawn, widths);
        QCOMPARE(skeleton->accessibleName(), QString("Translating"));
        // The pulse: 0.9 s from 1.0 down to 0.45 and back, for ever.
        auto* pulse = skeleton->pulseAnimation();
        QCOMPARE(pulse->loopCount(), -1);
        QCOMPARE(pulse->animationCount(), 2);
        auto* down = qobject_cast<QPropertyAnimation*>(pulse->animationAt(0));
        QCOMPARE(down->duration(), 900);
        QCOMPARE(down->startValue().toDouble(), 1.0);
        QCOMPARE(down->endValue().toDouble(), 0.45);
        QCOMPARE(down->easingCurve().type(), QEasingCurve::InOutQuad);
    }

    void sizesFollowThePhaseAndTheBodyScrollsBeyondItsLimit() {
        Card c;
        c.model.targets = languages(2);
        const int idle = c.view->naturalSize().height();
        c.model.phase = Phase::loading(1);
        const int one = c.view->naturalSize().height();
        c.model.phase = Phase::loading(3);
        const int three = c.view->naturalSize().height();
        QVERIFY(idle < one);
        QVERIFY(std::abs(three - one - 2 * 14 * (0.72 + 0.62)) <= 1);
        c.model.phase = Phase::streaming();
        c.model.text = std::string("One line");
        const int line = c.view->naturalSize().height();
        c.model.text = std::string("One line\nTwo lines\n");
        const int blocks = c.view->naturalSize().height();
        QVERIFY(blocks > line);
        QCOMPARE(c.view->findChildren<QLabel*>().size() > 0, true);
        QCOMPARE(c.view->findChild<ui::TranslationTextView*>("translation")->labels().size(),
                 std::size_t(3));  // the trailing line feed keeps a blank line
        QCOMPARE(c.view->naturalSize().width(), 380);

        c.model.maxBodyHeight = 60;
        c.model.text = std::string(3000, 'x');
        QCOMPARE(c.view->body()->height(), 60);
        c.model.width = 440;
        QCOMPARE(c.view->naturalSize().width(), 440);
        QCOMPARE(c.reports.back(), (Size{440, double(c.view->naturalSize().height())}));
    }

    void reportsEveryChangeOfItsNaturalSizeOnlyOnce() {
        Card c;
        const std::size_t before = c.reports.size();
        c.model.phase = Phase::streaming();
        c.model.text = std::string("a");
        const std::size_t afterFirst = c.reports.size();
        QVERIFY(afterFirst > before);
        c.model.text = std::string("ab");  // same line: same size, no report
        QCOMPARE(c.reports.size(), afterFirst);
        c.model.text = std::string("ab\ncd");
        QCOMPARE(c.reports.size(), afterFirst + 1);
        QCOMPARE(c.reports.back().height, double(c.view->naturalSize().height()));
    }

    void copyButtonIsDisabledWithoutTextAndConfirms() {
        Card c;
        int copies = 0;
        c.model.onCopy = [&] { ++copies; };
        c.model.phase = Phase::loading(2);
        auto* copy = c.view->findChild<ui::CopyButton*>("copyButton");
        QVERIFY(!copy->isEnabled());
        c.model.phase = Phase::done();
        c.model.text = std::string("Hallo");
        QVERIFY(copy->isEnabled());
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(copies, 1);
        c.model.justCopied = true;
        QVERIFY(copy->copied());
        QCOMPARE(copy->switchAnimation()->duration(), 150);
        QCOMPARE(copy->switchAnimation()->easingCurve().type(), QEasingCurve::OutCubic);
        c.model.justCopied = false;
        QVERIFY(!copy->copied());
    }

    void chipsActAtTheFirstClickOnTheInactivePanel() {
        PopupModel model;
        std::vector<Language> picked;
        model.onSelect = [&](const Language& l) { picked.push_back(l); };
        ui::PopupPanel panel(model, PanelConfiguration::popup());
        model.targets = languages(3);
        panel.setFrame(Rect(100, 100, 380, 120), false);
        panel.fadeIn(milliseconds(0), std::nullopt);
        QVERIFY(panel.isVisible());
        QVERIFY(!panel.panel()->isActiveWindow());
        const auto chips = panel.view()->findChildren<ui::ChipButton*>("chip");
        QTest::mouseClick(chips[1], Qt::LeftButton);
        QCOMPARE(picked, (std::vector<Language>{languages(3)[1]}));
    }

    void naturalSizeReportsDriveTheFit() {
        uitest::OneScreen screen = uitest::primaryScreen();
        RememberingPanels panels;
        PopupPanelController controller(screen, panels);
        PopupModel& model = controller.model();
        // A paragraph high on the screen: the popup goes below, its top edge pinned.
        const double top = uitest::screenHeight() - 100;
        controller.show(Rect(100, top - 60, 400, 60), {150, top - 40});
        QCOMPARE(controller.side(), PopupPanelController::Side::below);
        model.targets = languages(2);
        model.phase = Phase::streaming();
        model.text = std::string("Eine Zeile");
        const Rect small = *controller.panelFrame();
        QCOMPARE(small.maxY(), controller.pinnedEdge());
        model.text = std::string("Eine Zeile\nZwei\nDrei\nVier");
        const Rect tall = *controller.panelFrame();
        QCOMPARE(tall.maxY(), controller.pinnedEdge());
        QVERIFY(tall.height() > small.height());
        QCOMPARE(tall.width(), 400.0);
        QCOMPARE(tall.height(), double(panels.popup->view()->naturalSize().height()));
        QCOMPARE(panels.popup->panel()->geometry().top(),
                 uitest::screenHeight() - int(controller.pinnedEdge()));
    }

    void screenshots() {
        Card c;
        c.model.targets = languages(3);
        c.model.selected = languages(3)[1];
        c.model.sourceBadge = std::string("EN");
        c.model.phase = Phase::loading(3);
        c.save("popup-loading");
        c.model.phase = Phase::streaming();
        c.model.text = std::string(
            "Dies ist eine gestreamte Übersetzung, die über mehrere Zeilen umbricht, damit der "
            "Zeilenabstand sichtbar wird.\n\nEin zweiter Absatz nach einer Leerzeile.");
        c.model.phase = Phase::done();
        c.model.truncated = true;
        c.model.fromCache = true;
        c.save("popup-done");
        c.model.justCopied = true;
        c.view->findChild<ui::CopyButton*>("copyButton")->switchAnimation()->setCurrentTime(150);
        c.save("popup-copied");
        c.model.fromCache = false;
        c.model.truncated = false;
        c.model.text = std::string("Teilweise übersetzt");
        c.model.phase = Phase::failed(TranslationError::missingKey(Provider::openAI));
        c.save("popup-failed");
        // The same popup on a dark palette: the text turns light.
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(40, 40, 42));
        dark.setColor(QPalette::WindowText, QColor(235, 235, 240));
        dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
        c.card->setPalette(dark);
        const QColor message =
            c.view->findChild<QLabel*>("failureMessage")->palette().color(QPalette::WindowText);
        QVERIFY(message.lightnessF() > 0.8);
        c.save("popup-failed-dark");
        c.card->setPalette(QPalette());
        c.model.reset();
        c.model.isImage = true;
        c.model.targets = languages(1);
        c.model.phase = Phase::notice("No text was found under the pointer.");
        c.save("popup-notice");
    }
};

QTEST_MAIN(PopupViewTest)
#include "PopupViewTest.moc"
