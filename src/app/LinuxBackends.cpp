#include "app/Backends.h"
#include "core/platform/UnavailableInput.h"
#include "platform/linux/JpegEncoder.h"
#include "platform/linux/ProcRunningApplications.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11ScreenCapture.h"
#include "platform/linux/X11Screens.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "platform/sim/UsKeyboardLayout.h"

namespace tralune::app {

DesktopBackends linuxDesktopBackends(HideOwnPanels hideOwnPanels) {
    using namespace linux_desktop;
    DesktopBackends b;
    b.name = "x11";
    b.runningApplications = &b.keep(
        std::make_shared<ProcRunningApplications>(ProcRunningApplications::environmentOptions()));
    b.sleeper = &b.keep(std::make_shared<ThreadSleeper>());
    b.accessibility = &b.keep(std::make_shared<UnavailableAccessibility>());
    b.modifierFlags = &b.keep(std::make_shared<UnavailableModifierFlagsEvents>());
    b.inputActivity = &b.keep(std::make_shared<UnavailableInputActivity>());
    b.imageEncoder = &b.keep(std::make_shared<JpegEncoder>());

    auto& desktopX = b.keep(std::make_shared<X11Connection>());
    if (!desktopX.isOpen()) {
        b.name = "none";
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
    auto& screens = b.keep(std::make_shared<X11Screens>(desktopX));
    b.screens = &screens;
    b.eventTaps = &b.keep(std::make_shared<UnavailableEventTaps>(
        [&screens] { return screens.pointerLocation().value_or(Point{}); }));
    b.keyboardLayout = &b.keep(std::make_shared<XkbKeyboardLayout>(desktopX));
    b.screenRecording = &b.keep(std::make_shared<X11ScreenRecordingPermission>());
    b.captureFramework =
        &b.keep(std::make_shared<X11ScreenCaptureFramework>(captureX, std::move(hideOwnPanels)));
    return b;
}

}  // namespace tralune::app
