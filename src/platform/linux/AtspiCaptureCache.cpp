#include "platform/linux/AtspiCaptureCache.h"

#include <atspi/atspi.h>

namespace tralune::linux_desktop {

AtspiRef AtspiCaptureCache::keep(AtspiAccessible* accessible) const {
    return AtspiRef(session_, static_cast<AtspiAccessible*>(g_object_ref(accessible)));
}

std::optional<int> AtspiCaptureCache::role(AtspiAccessible* accessible, AXError& error) {
    error = AXError::none;
    if (auto it = roles_.find(accessible); it != roles_.end()) return it->second.value;
    GError* gerror = nullptr;
    const AtspiRole role = atspi_accessible_get_role(accessible, &gerror);
    session_->countCall();
    if ((error = takeAtspiError(gerror)) != AXError::none) return std::nullopt;
    roles_.emplace(accessible, Entry<int>{keep(accessible), static_cast<int>(role)});
    return static_cast<int>(role);
}

AtspiRef AtspiCaptureCache::parent(AtspiAccessible* accessible, AXError& error) {
    error = AXError::none;
    if (auto it = parents_.find(accessible); it != parents_.end()) return it->second.value.share();
    GError* gerror = nullptr;
    AtspiRef up(session_, atspi_accessible_get_parent(accessible, &gerror));
    session_->countCall();
    if ((error = takeAtspiError(gerror)) != AXError::none) return {};
    auto shared = up.share();
    parents_.emplace(accessible, Entry<AtspiRef>{keep(accessible), std::move(up)});
    return shared;
}

}  // namespace tralune::linux_desktop
