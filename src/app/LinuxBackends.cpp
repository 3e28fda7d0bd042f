#include "app/Backends.h"

#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>

#include "core/platform/UnavailableInput.h"
#include "core/runtime/Log.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiBusStatus.h"
#include "platform/linux/JpegEncoder.h"
#include "platform/linux/LinuxSystemSurfaces.h"
#include "platform/linux/ProcRunningApplications.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11IdleTime.h"
#include "platform/linux/X11Input.h"
#include "platform/linux/X11ScreenCapture.h"
#include "platform/linux/X11Screens.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspaces.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/sim/UsKeyboardLayout.h"
#include "ui/presentation/FloatingPanel.h"

namespace tralune::app {

namespace {

// The input adapter's connections are read from Qt's loop. A watch may be released from inside
// its own activation (a recording lost or restarted), so the notifier goes later.
std::shared_ptr<void> watchWithQt(int fd, std::function<void()> onReadable) {
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [onReadable = std::move(onReadable)] { onReadable(); });
    return std::shared_ptr<void>(notifier, [](QSocketNotifier* n) {
        n->setEnabled(false);
        n->deleteLater();
    });
}

// Switching the accessibility bus on is what asking for the permission means here; only
// applications started afterwards (Qt ones in particular) expose their trees.
void switchOnAccessibilityBus() {
    if (linux_desktop::accessibilityBusEnabled().value_or(false)) return;
    Logger log("accessibility");
    if (linux_desktop::enableAccessibilityBus())
        log.info(
            "Switched the accessibility bus on; applications started before now may need "
            "a restart before their text can be read");
    else
        log.error("The accessibility bus cannot be switched on; paragraphs cannot be read");
}

DesktopBackends build(HideOwnPanels hideOwnPanels) {
    using namespace linux_desktop;
    DesktopBackends b;
    b.name = "x11";
    b.runningApplications = &b.keep(
        std::make_shared<ProcRunningApplications>(ProcRunningApplications::environmentOptions()));
    b.sleeper = &b.keep(std::make_shared<ThreadSleeper>());
    b.imageEncoder = &b.keep(std::make_shared<JpegEncoder>());

    auto& desktopX = b.keep(std::make_shared<X11Connection>());
    if (!desktopX.isOpen()) {
        b.name = "none";
        b.accessibility = &b.keep(std::make_shared<UnavailableAccessibility>());
        b.modifierFlags = &b.keep(std::make_shared<UnavailableModifierFlagsEvents>());
        b.inputActivity = &b.keep(std::make_shared<UnavailableInputActivity>());
        b.idleTime = &b.keep(std::make_shared<UnknownIdleTime>());
        b.windowList = &b.keep(std::make_shared<UnavailableWindowList>());
        b.screens = &b.keep(std::make_shared<NoScreens>());
        b.eventTaps = &b.keep(std::make_shared<UnavailableEventTaps>());
        b.screenRecording = &b.keep(std::make_shared<UnavailableScreenRecordingPermission>());
        b.captureFramework = &b.keep(std::make_shared<UnavailableScreenCaptureFramework>());
        b.keyboardLayout = &b.keep(std::make_shared<sim::UsKeyboardLayout>());
        return b;
    }
    // Grabs run on the capture queue: they get a connection of their own.
    auto& captureX = b.keep(std::make_shared<X11Connection>());
    b.windowList = &b.keep(std::make_shared<X11WindowList>(desktopX));
    b.screens = &b.keep(std::make_shared<X11Screens>(desktopX));
    auto& input = b.keep(std::make_shared<X11Input>(std::string{}, watchWithQt));
    b.eventTaps = &input;
    b.modifierFlags = &input;
    b.inputActivity = &input;
    b.idleTime = &b.keep(std::make_shared<X11IdleTime>(desktopX));
    switchOnAccessibilityBus();
    auto& accessibility =
        b.keep(std::make_shared<AtspiAccessibility>(*b.windowList, x11RootOrigin(desktopX)));
    // Trusted means both halves work: reading paragraphs and watching the input.
    accessibility.setAlsoRequired([&input] { return input.isAvailable(); });
    b.accessibility = &accessibility;
    b.systemSurfaces = linuxSystemSurfaces();
    b.keyboardLayout = &b.keep(std::make_shared<XkbKeyboardLayout>(desktopX));
    b.screenRecording = &b.keep(std::make_shared<X11ScreenRecordingPermission>());
    b.captureFramework =
        &b.keep(std::make_shared<X11ScreenCaptureFramework>(captureX, std::move(hideOwnPanels)));
    return b;
}

}  // namespace

LinuxDesktopStartup::LinuxDesktopStartup(HideOwnPanels hideOwnPanels) {
    // Xlib's locks before any thread, Qt's included, opens a display.
    linux_desktop::installX11ErrorHandler();
    thread_ = std::thread(
        [this, hide = std::move(hideOwnPanels)]() mutable { built_ = build(std::move(hide)); });
}

LinuxDesktopStartup::~LinuxDesktopStartup() {
    if (thread_.joinable()) thread_.join();
}

DesktopBackends LinuxDesktopStartup::backends() {
    if (thread_.joinable()) thread_.join();
    if (built_.name != "x11") return std::move(built_);
    // Qt set its own handler when it opened its display; X errors are logged, not ignored.
    linux_desktop::reclaimX11ErrorHandler();
    ui::FloatingPanel::setEveryWorkspaceHook([](QWidget& window) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            linux_desktop::showOnEveryWorkspace(x11->display(),
                                                static_cast<unsigned long>(window.winId()));
    });
    return std::move(built_);
}

}  // namespace tralune::app
