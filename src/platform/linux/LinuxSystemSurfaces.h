#pragma once

#include <set>
#include <string>

namespace tralune::linux_desktop {

// Desktop shells, panels, docks, launchers, notification daemons and screenshot tools of the
// Linux desktops, by the identifiers ProcRunningApplications gives them: the desktop-file id
// when the process was launched from one, else the executable's name. Both are listed. The text
// capture ignores them like its own table of system surfaces.
const std::set<std::string, std::less<>>& linuxSystemSurfaces();

}  // namespace tralune::linux_desktop
