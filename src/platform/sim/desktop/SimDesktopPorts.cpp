#include "platform/sim/desktop/SimDesktopPorts.h"

namespace tralune::sim {

std::vector<WindowInfo> SimWindowList::onScreenWindows() {
    std::lock_guard lock(m_.mutex);
    ++m_.counts.windowLists;
    std::vector<WindowInfo> out;
    out.reserve(m_.windows.size());
    for (auto& w : m_.windows)
        if (!w.desktopElement) out.push_back(w.info);
    return out;
}

std::optional<RunningApplication> SimRunningApplications::application(ProcessID pid) {
    std::lock_guard lock(m_.mutex);
    ++m_.counts.applicationLookups;
    auto* app = m_.application(pid);
    if (!app || !app->listed) return std::nullopt;
    return RunningApplication{app->pid, app->bundleID, app->name};
}

ProcessID SimRunningApplications::currentProcessID() {
    std::lock_guard lock(m_.mutex);
    return m_.ownPid;
}

void SimSleeper::sleepFor(Duration duration) {
    std::lock_guard lock(m_.mutex);
    ++m_.counts.sleeps;
    m_.advance(duration);
}

}  // namespace tralune::sim
