#pragma once

#include <map>
#include <memory>
#include <optional>

#include "core/platform/Accessibility.h"
#include "platform/linux/AtspiSession.h"

namespace tralune::linux_desktop {

// Roles and parents of the objects one capture looks at. The capture asks for them again and
// again (climbing to ancestors, checking roles at every step), and libatspi caches nothing unless
// it runs an event loop; they do not change in the few milliseconds of a capture. Forgotten at the
// next hit test. Use under the session's lock.
class AtspiCaptureCache {
public:
    explicit AtspiCaptureCache(std::shared_ptr<AtspiSession> session)
        : session_(std::move(session)) {}

    void forget() {
        roles_.clear();
        parents_.clear();
    }

    // The AtspiRole, or none with the error.
    std::optional<int> role(AtspiAccessible* accessible, AXError& error);
    // A further reference to the parent; empty with AXError::none at the top.
    AtspiRef parent(AtspiAccessible* accessible, AXError& error);

private:
    template <typename T>
    struct Entry {
        AtspiRef key;  // keeps the object, so that its address names it
        T value;
    };

    AtspiRef keep(AtspiAccessible* accessible) const;

    std::shared_ptr<AtspiSession> session_;
    std::map<AtspiAccessible*, Entry<int>> roles_;
    std::map<AtspiAccessible*, Entry<AtspiRef>> parents_;
};

}  // namespace tralune::linux_desktop
