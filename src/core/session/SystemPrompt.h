#pragma once

#include "core/platform/RunningApplications.h"
#include "core/platform/WindowList.h"

namespace tralune {

// The window level of modal panels, where the system shows its permission prompts.
inline constexpr int kModalPanelWindowLevel = 8;

// Whether a system permission prompt is on screen: a window at the modal-panel level owned by
// another process that is not an ordinary application (none known, or not a regular one).
// A window without a readable layer or owner does not count.
bool systemPromptShowing(WindowList& windows, RunningApplications& applications);

}  // namespace tralune
