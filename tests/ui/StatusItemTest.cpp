#include <QMenu>
#include <QTest>

#include "UiTestSupport.h"
#include "core/shell/StatusMenu.h"
#include "ui/shell/MenuBarIcon.h"
#include "ui/shell/StatusItem.h"
#include "ui/shell/StatusMenuBuilder.h"

#include "core/runtime/Log.h"

using namespace tralune;
using Kind = MenuBarLook::Kind;

Q_DECLARE_METATYPE(tralune::MenuBarLook)

namespace {
// Points of the 18-point canvas: inside the arrow, in the left eye, in the badge, on the bubble.
constexpr QPointF kArrowBody{4.5, 11.5};
constexpr QPointF kEye{5.1, 8.7};
constexpr QPointF kBadge{16.2, 2.0};
constexpr QPointF kBubbleEdge{2, 7};

bool inked(const QImage& image, QPointF at) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(at.x() * dpr), int(at.y() * dpr)).alphaF() > 0.5;
}

// A status item's owner whose menu the test sets; records the chosen items.
class FakeOwner final : public StatusItemOwner {
public:
    std::vector<StatusMenuItem> menuNeedsUpdate() const override {
        ++builds;
        return statusMenuItems(state);
    }
    void perform(const StatusMenuItem& item) override {
        performed.push_back(item.action);
        if (onPerform) onPerform();
    }
    StatusState state;
    mutable int builds = 0;
    std::vector<StatusMenuItem::Action> performed;
    std::function<void()> onPerform;
};

class StatusLog final : public LogSink {
public:
    void write(const LogRecord& record) override {
        if (record.category == "status") lines.emplace_back(record.message);
    }
    std::vector<std::string> lines;
};

QStringList titlesOf(QMenu& menu) {
    QStringList titles;
    for (QAction* a : menu.actions()) titles << (a->isSeparator() ? "-" : a->text());
    return titles;
}
}  // namespace

class StatusItemTest : public QObject {
    Q_OBJECT
private slots:
    void menuBarIconHasFourLooks_data() {
        QTest::addColumn<MenuBarLook>("look");
        QTest::addColumn<bool>("body");
        QTest::addColumn<bool>("eye");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("bubble");
        QTest::newRow("active") << MenuBarLook{Kind::active, false, ""} << true << false << false
                                << false;
        QTest::newRow("paused") << MenuBarLook{Kind::paused, false, ""} << false << true << false
                                << false;
        QTest::newRow("badged") << MenuBarLook{Kind::active, true, ""} << true << false << true
                                << false;
        QTest::newRow("needs-permission")
            << MenuBarLook{Kind::needsPermission, false, ""} << false << false << false << true;
    }
    void menuBarIconHasFourLooks() {
        QFETCH(MenuBarLook, look);
        QFETCH(bool, body);
        QFETCH(bool, eye);
        QFETCH(bool, badge);
        QFETCH(bool, bubble);
        const QImage image = ui::MenuBarIcon::image(look, Qt::black);
        QCOMPARE(image.size(), QSize(36, 36));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(inked(image, kArrowBody), body);
        QCOMPARE(inked(image, kEye), eye);
        QCOMPARE(inked(image, kBadge), badge);
        QCOMPARE(inked(image, kBubbleEdge), bubble);
        // One colour only, so that it follows the appearance.
        const QImage white = ui::MenuBarIcon::image(look, Qt::white);
        QCOMPARE(white.pixelColor(int(kBubbleEdge.x() * 2), int(kBubbleEdge.y() * 2)).alphaF(),
                 image.pixelColor(int(kBubbleEdge.x() * 2), int(kBubbleEdge.y() * 2)).alphaF());
        QVERIFY(ui::MenuBarIcon::image(look, Qt::black, 4)
                    .scaled(36, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(uitest::screenshotPath(QString("menubar-") + QTest::currentDataTag())));
    }

    void statusMenuIsBuiltFromTheCoreItems() {
        StatusState state;
        state.needsPermission = true;
        state.recent = {{"Quelle", "Translation one"}};
        QMenu menu;
        std::vector<StatusMenuItem> chosen;
        ui::buildStatusMenu(menu, statusMenuItems(state),
                            [&](const StatusMenuItem& item) { chosen.push_back(item); });
        QStringList titles;
        for (QAction* a : menu.actions()) titles << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(titles, (QStringList{"Tralune needs Accessibility permission › Fix", "-",
                                      "Enable Tralune", "-", "Recent Translations", "History…",
                                      "Settings…", "-", "Quit Tralune"}));
        QVERIFY(!menu.actions()[0]->icon().isNull());
        QVERIFY(menu.actions()[2]->isChecked());
        QCOMPARE(menu.actions()[5]->shortcut(), QKeySequence("Ctrl+Y"));
        QMenu* recent = menu.actions()[4]->menu();
        QVERIFY(recent);
        QCOMPARE(recent->actions().size(), 1);
        QAction* copy = recent->actions()[0];
        QCOMPARE(copy->text(), QString("Translation one"));
        QCOMPARE(copy->toolTip(), QString("Click to copy the translation\n\nQuelle"));
        copy->trigger();
        QCOMPARE(chosen.size(), std::size_t(1));
        QCOMPARE(chosen[0].action, StatusMenuItem::Action::copyRecent);
        QCOMPARE(chosen[0].payload, std::string("Translation one"));

        // Rebuilt when it opens again: the old items are gone.
        ui::buildStatusMenu(menu, statusMenuItems(StatusState{}), [](const StatusMenuItem&) {});
        QCOMPARE(menu.actions()[0]->text(), QString("Enable Tralune"));
        QAction* none = menu.actions()[2]->menu()->actions()[0];
        QCOMPARE(none->text(), QString("No Translations Yet"));
        QVERIFY(!none->isEnabled());
    }

    // Offscreen there is no tray host: the item logs that once and goes on working.
    void statusItemWithoutTrayHostLogsOnceAndKeepsItsMenu() {
        auto log = std::make_shared<StatusLog>();
        logging::addSink(log);
        FakeOwner owner;
        ui::QtStatusBar bar;
        const auto made = bar.makeStatusItem(owner);
        auto& first = *bar.item();
        QCOMPARE(static_cast<StatusItemSurface*>(&first), made.get());
        ui::StatusItem second(owner);
        logging::removeSink(log);
        QCOMPARE(log->lines, (std::vector<std::string>{
                                 "No system tray host is present; running without a tray icon"}));
        QVERIFY(!first.isShown());

        first.setLook(MenuBarLook{Kind::paused, true, "Tralune is paused"});
        QCOMPARE(first.toolTip(), QString("Tralune is paused"));
        QVERIFY(!first.icon().isNull());
        Q_EMIT first.menu().aboutToShow();
        QCOMPARE(owner.builds, 1);
        QCOMPARE(titlesOf(first.menu()).first(), QString("Enable Tralune"));
    }

    void iconIsDrawnInThePaletteTextColourAndFollowsIt() {
        FakeOwner owner;
        ui::StatusItem item(owner);
        const MenuBarLook look{Kind::active, false, "Tralune"};
        item.setLook(look);
        const auto pixel = [&] {
            const QImage image = item.icon().pixmap(QSize(18, 18), 2.0).toImage();
            const double scale = image.width() / ui::MenuBarIcon::kSize;
            return image.pixelColor(int(kArrowBody.x() * scale), int(kArrowBody.y() * scale));
        };
        QCOMPARE(pixel().alpha(), 255);
        QCOMPARE(pixel().rgb(), QApplication::palette().color(QPalette::WindowText).rgb());

        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::WindowText, QColor(250, 250, 250));
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        QCOMPARE(pixel().rgb(), QColor(250, 250, 250).rgb());
        QApplication::setPalette(before);
    }

    void menuIsRebuiltAsItOpensAndSoonAfterAChange() {
        FakeOwner owner;
        ui::StatusItem item(owner);
        owner.state.recent = {{"Quelle", "Eins"}};
        Q_EMIT item.menu().aboutToShow();
        QMenu* recent = item.menu().actions()[2]->menu();
        QCOMPARE(recent->actions()[0]->text(), QString("Eins"));

        // Changes are applied once, after the event that caused them.
        owner.state.needsPermission = true;
        const int builds = owner.builds;
        item.menuContentChanged();
        item.menuContentChanged();
        QCOMPARE(owner.builds, builds);
        QCoreApplication::processEvents();
        QCOMPARE(owner.builds, builds + 1);
        QCOMPARE(titlesOf(item.menu()).first(),
                 QString("Tralune needs Accessibility permission › Fix"));

        // An action whose effect changes the menu does not pull the menu from under itself.
        owner.onPerform = [&] { item.menuContentChanged(); };
        item.menu().actions()[0]->trigger();
        QCoreApplication::processEvents();
        item.menu().actions()[2]->trigger();  // "Enable Tralune", rebuilt meanwhile
        QCOMPARE(owner.performed,
                 (std::vector<StatusMenuItem::Action>{StatusMenuItem::Action::fixPermission,
                                                      StatusMenuItem::Action::toggleEnabled}));
    }
};

QTEST_MAIN(StatusItemTest)
#include "StatusItemTest.moc"
