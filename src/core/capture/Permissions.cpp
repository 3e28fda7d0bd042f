#include "core/capture/Permissions.h"

namespace tralune::Permissions {

void requestScreenRecording(ScreenRecordingPermission& permission) {
    if (permission.request()) return;
    if (permission.hasSettingsPage()) permission.openSettingsPage();
}

}  // namespace tralune::Permissions
