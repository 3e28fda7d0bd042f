#pragma once

#include <optional>
#include <string>

#include "core/platform/Accessibility.h"

namespace tralune {

struct RunningApplication {
    ProcessID pid = 0;
    // A stable identifier of the application (on Linux its desktop id or an equivalent).
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
};

// Port: the applications that are running.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;
    virtual std::optional<RunningApplication> application(ProcessID pid) = 0;
    virtual ProcessID currentProcessID() = 0;
};

}  // namespace tralune
