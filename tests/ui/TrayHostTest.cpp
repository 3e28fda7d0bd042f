// The status item under a real tray host: a private Xvfb with trayer, on the xcb platform.
// Skips when either program is missing.

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "../linux/Processes.h"
#include "core/runtime/Log.h"
#include "core/shell/StatusMenu.h"
#include "ui/shell/StatusItem.h"

using namespace tralune;

namespace {

class Owner final : public StatusItemOwner {
public:
    std::vector<StatusMenuItem> menuNeedsUpdate() const override {
        return statusMenuItems(StatusState{});
    }
    void perform(const StatusMenuItem&) override {}
};

class StatusLog final : public LogSink {
public:
    void write(const LogRecord& record) override {
        if (record.category == "status") lines.emplace_back(record.message);
    }
    std::vector<std::string> lines;
};

// Xvfb and trayer for the life of the test program.
struct TrayDesktop {
    testing::Child xvfb;
    testing::Child trayer;
    std::string display;

    bool start() {
        if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v trayer >/dev/null 2>&1"))
            return false;
        xvfb = testing::spawnChild(
            {"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, false,
            true);
        const std::string number = testing::readLine(xvfb.out, std::chrono::seconds(10));
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        display = ":" + number;
        ::setenv("DISPLAY", display.c_str(), 1);
        trayer = testing::spawnChild({"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                      "request", "--height", "24", "--SetDockType", "true"},
                                     false, false);
        return true;
    }
    ~TrayDesktop() {
        testing::stopChild(trayer);
        testing::stopChild(xvfb);
    }
};

}  // namespace

class TrayHostTest : public QObject {
    Q_OBJECT
private slots:
    void iconIsTakenInByTheHostAndItsMenuOpensBelowIt() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("Xvfb or trayer is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);

        auto log = std::make_shared<StatusLog>();
        logging::addSink(log);
        Owner owner;
        ui::StatusItem item(owner);
        item.setLook(MenuBarLook{MenuBarLook::Kind::active, false, "Tralune"});
        logging::removeSink(log);
        QCOMPARE(log->lines, (std::vector<std::string>{"tray icon shown"}));
        QVERIFY(item.isShown());
        QTRY_VERIFY_WITH_TIMEOUT(!item.geometry().isEmpty(), 10000);

        item.popUpMenu();
        QTRY_VERIFY_WITH_TIMEOUT(item.menu().isVisible(), 5000);
        QCOMPARE(item.menu().actions().first()->text(), QString("Enable Tralune"));
        QVERIFY(item.menu().geometry().top() >= item.geometry().bottom());
        item.menu().hide();
    }
};

int main(int argc, char** argv) {
    TrayDesktop desktop;
    if (desktop.start()) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    TrayHostTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrayHostTest.moc"
