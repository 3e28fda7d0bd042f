#include "core/session/SystemPrompt.h"

namespace tralune {

bool systemPromptShowing(WindowList& windows, RunningApplications& applications) {
    const ProcessID self = applications.currentProcessID();
    for (const auto& window : windows.onScreenWindows()) {
        if (!window.layer || !window.ownerPID) continue;
        if (*window.layer != kModalPanelWindowLevel || *window.ownerPID == self) continue;
        const auto owner = applications.application(*window.ownerPID);
        if (!owner || owner->activationPolicy != ActivationPolicy::regular) return true;
    }
    return false;
}

}  // namespace tralune
