#include "platform/linux/X11IdleTime.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tralune::linux_desktop {

X11IdleTime::X11IdleTime(X11Connection& connection) : connection_(connection) {
    if (!connection_.isOpen()) return;
    auto lock = connection_.lock();
    int event = 0, error = 0;
    supported_ = XScreenSaverQueryExtension(connection_.display(), &event, &error) != 0;
}

std::optional<double> X11IdleTime::secondsSinceLastInput() const {
    if (!supported_) return std::nullopt;
    auto lock = connection_.lock();
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    std::optional<double> seconds;
    if (XScreenSaverQueryInfo(connection_.display(), connection_.root(), info) != 0) {
        seconds = static_cast<double>(info->idle) / 1000.0;
    }
    XFree(info);
    return seconds;
}

}  // namespace tralune::linux_desktop
