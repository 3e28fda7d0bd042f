#pragma once

#include <optional>
#include <string>

#include "core/platform/Accessibility.h"

namespace tralune {

// How an application takes part in the desktop: an ordinary application with windows in the
// task switcher, a helper that only shows panels or menus, or a background process.
enum class ActivationPolicy { regular, accessory, prohibited };

struct RunningApplication {
    ProcessID pid = 0;
    // A stable identifier of the application (on Linux its desktop id or an equivalent).
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
};

// Port: the applications that are running.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;
    virtual std::optional<RunningApplication> application(ProcessID pid) = 0;
    virtual ProcessID currentProcessID() = 0;
};

}  // namespace tralune
