#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/platform/Accessibility.h"
#include "core/platform/EventTaps.h"
#include "core/platform/IdleTime.h"
#include "core/platform/ImageEncoder.h"
#include "core/platform/InputActivity.h"
#include "core/platform/KeyboardLayout.h"
#include "core/platform/ModifierFlagsEvents.h"
#include "core/platform/Pasteboard.h"
#include "core/platform/RunningApplications.h"
#include "core/platform/ScreenCaptureFramework.h"
#include "core/platform/ScreenRecordingPermission.h"
#include "core/platform/Screens.h"
#include "core/platform/Sleeper.h"
#include "core/platform/WindowList.h"

namespace tralune::app {

// The desktop the GUI runs on: one set of port implementations, chosen once in main() (the real
// X11 desktop, or the simulated one of the demo). The references point into `owned`, which keeps
// the implementing objects alive for as long as the bundle lives; one object may serve several
// ports.
struct DesktopBackends {
    std::string name;  // "x11", "simulated", … for the log

    Accessibility* accessibility = nullptr;
    WindowList* windowList = nullptr;
    RunningApplications* runningApplications = nullptr;
    Sleeper* sleeper = nullptr;
    EventTaps* eventTaps = nullptr;
    ModifierFlagsEvents* modifierFlags = nullptr;
    InputActivity* inputActivity = nullptr;
    IdleTime* idleTime = nullptr;
    Screens* screens = nullptr;
    ScreenRecordingPermission* screenRecording = nullptr;
    ScreenCaptureFramework* captureFramework = nullptr;
    ImageEncoder* imageEncoder = nullptr;
    KeyboardLayout* keyboardLayout = nullptr;
    // None: the GUI uses the toolkit's clipboard.
    Pasteboard* pasteboard = nullptr;
    // The desktop's own surfaces (shell, panels, docks…) the text capture leaves alone.
    std::set<std::string, std::less<>> systemSurfaces;

    std::vector<std::shared_ptr<void>> owned;

    template <typename T>
    T& keep(std::shared_ptr<T> object) {
        T& ref = *object;
        owned.push_back(std::move(object));
        return ref;
    }
};

}  // namespace tralune::app
