#pragma once

#include <optional>

namespace tralune::linux_desktop {

// The session's switch for the accessibility bus: `org.a11y.Status` `IsEnabled` of
// `org.a11y.Bus` on the session bus. Toolkits read it when they start (Qt exposes its tree only
// when it was on), so it stands for the accessibility permission on Linux. Calls share one
// private connection to the session bus of the current environment. The first answer comes from
// the launcher (blocking for at most half a second); later ones from what its change signals
// said, without a round trip, until the launcher changes hands.

// None when there is no session bus or nobody answers for the accessibility bus.
std::optional<bool> accessibilityBusEnabled();
// Switches it on; applications started from now on expose their trees. Whether that succeeded.
bool enableAccessibilityBus();

}  // namespace tralune::linux_desktop
