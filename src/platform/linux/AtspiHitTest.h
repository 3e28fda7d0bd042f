#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "core/platform/Accessibility.h"
#include "platform/linux/AtspiCaptureCache.h"
#include "platform/linux/AtspiSession.h"

namespace tralune::linux_desktop {

// Finds accessible objects by process and by point. AT-SPI's own hit test knows nothing of window
// stacking (it answers for whichever window of whichever application covers the point), so the
// caller names the process whose window is on top, and the search stays inside that
// application. Points are root-window pixels, AT-SPI's screen coordinates. Use under the session's
// lock.
class AtspiHitTest {
public:
    AtspiHitTest(std::shared_ptr<AtspiSession> session, AtspiCaptureCache& cache)
        : session_(std::move(session)), cache_(cache) {}

    // The application object of a process; empty when it is not on the accessibility bus, or
    // did not answer in time a moment ago.
    AtspiRef application(ProcessID pid);
    // The deepest object of that application at the point. An object without text whose parent
    // has text there stands for its parent: Qt's text edit answers with its viewport.
    AtspiRef elementAt(ProcessID pid, int x, int y);

    // Deeper than any real tree; ends a walk through a tree that points back at itself.
    static constexpr int kMaxDepth = 64;
    // More windows than an application shows at once; the rest are not looked at.
    static constexpr int kMaxWindows = 64;
    static constexpr std::chrono::seconds kHungPause{3};

private:
    AtspiRef findApplication(ProcessID pid);
    AtspiRef windowAt(ProcessID pid, const AtspiRef& app, int x, int y);
    // An application that let a call time out is left alone for a while: otherwise every
    // capture over its windows would wait the whole timeout again, several times.
    bool isHung(ProcessID pid);
    void noteFailure(ProcessID pid, AXError error);

    std::shared_ptr<AtspiSession> session_;
    AtspiCaptureCache& cache_;
    // Applications met before, by process; checked again when they stop answering.
    std::map<ProcessID, AtspiRef> applications_;
    std::map<ProcessID, std::chrono::steady_clock::time_point> hungUntil_;
};

// Whether an object's on-screen extents contain a root-window point.
bool atspiContains(AtspiSession& session, AtspiAccessible* accessible, int x, int y);

}  // namespace tralune::linux_desktop
