#include "app/Backends.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimulatedIdleTime.h"
#include "platform/sim/SimulatedInput.h"
#include "platform/sim/UsKeyboardLayout.h"
#include "platform/sim/demo/SampleDocument.h"

namespace tralune::app {

DemoDesktop demoDesktopBackends(const std::vector<Rect>& screens, const Clock& clock) {
    DemoDesktop demo;
    DesktopBackends& b = demo.backends;
    b.name = "simulated";
    std::shared_ptr<sim::SimDesktop> desktop = sim::demoDesktop(screens);
    demo.desktop = desktop.get();
    b.owned.push_back(desktop);
    b.accessibility = &desktop->accessibility();
    b.windowList = &desktop->windowList();
    b.runningApplications = &desktop->runningApplications();
    b.sleeper = &desktop->sleeper();
    b.screens = &desktop->screens();

    auto& input = b.keep(std::make_shared<sim::SimulatedInput>(clock));
    demo.input = &input;
    b.eventTaps = &input;
    b.modifierFlags = &input;
    b.inputActivity = &input;
    b.idleTime = &b.keep(std::make_shared<sim::SimulatedIdleTime>());

    b.screenRecording = &b.keep(std::make_shared<sim::SimScreenRecordingPermission>(true));
    b.captureFramework = &b.keep(std::make_shared<sim::SimScreenCaptureFramework>());
    b.imageEncoder = &b.keep(std::make_shared<sim::SimImageEncoder>());
    b.keyboardLayout = &b.keep(std::make_shared<sim::UsKeyboardLayout>());
    return demo;
}

}  // namespace tralune::app
