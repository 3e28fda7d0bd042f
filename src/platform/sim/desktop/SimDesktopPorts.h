#pragma once

#include "core/platform/RunningApplications.h"
#include "core/platform/Sleeper.h"
#include "core/platform/WindowList.h"
#include "platform/sim/desktop/DesktopModel.h"

namespace tralune::sim {

class SimWindowList final : public WindowList {
public:
    explicit SimWindowList(DesktopModel& model) : m_(model) {}
    std::vector<WindowInfo> onScreenWindows() override;

private:
    DesktopModel& m_;
};

class SimRunningApplications final : public RunningApplications {
public:
    explicit SimRunningApplications(DesktopModel& model) : m_(model) {}
    std::optional<RunningApplication> application(ProcessID pid) override;
    ProcessID currentProcessID() override;

private:
    DesktopModel& m_;
};

// Sleeping lets the desktop's own time pass; nothing really waits.
class SimSleeper final : public Sleeper {
public:
    explicit SimSleeper(DesktopModel& model) : m_(model) {}
    void sleepFor(Duration duration) override;

private:
    DesktopModel& m_;
};

}  // namespace tralune::sim
