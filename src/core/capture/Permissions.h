#pragma once

#include "core/platform/ScreenRecordingPermission.h"

namespace tralune::Permissions {

// Asks for the screen-recording permission; when that does not grant it at once (the system
// prompts only once per application), opens the system's settings page for it, if it has one.
void requestScreenRecording(ScreenRecordingPermission& permission);

}  // namespace tralune::Permissions
