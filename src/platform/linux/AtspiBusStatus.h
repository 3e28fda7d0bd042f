#pragma once

#include <optional>

namespace tralune::linux_desktop {

// The session's switch for the accessibility bus: `org.a11y.Status` `IsEnabled` of
// `org.a11y.Bus` on the session bus. Toolkits read it when they start (Qt exposes its tree only
// when it was on), so it stands for the accessibility permission on Linux. Each call opens a
// private connection to the session bus of the current environment and blocks for at most half a
// second.

// None when there is no session bus or nobody answers for the accessibility bus.
std::optional<bool> accessibilityBusEnabled();
// Switches it on; applications started from now on expose their trees. Whether that succeeded.
bool enableAccessibilityBus();

}  // namespace tralune::linux_desktop
