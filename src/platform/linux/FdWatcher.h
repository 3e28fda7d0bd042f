#pragma once

#include <functional>
#include <memory>

namespace tralune::linux_desktop {

// The main loop's way of watching a file descriptor, supplied by the application (a
// QSocketNotifier in the GUI): call onReadable on the main thread whenever `fd` can be read,
// until the returned handle is released. The handle may be released from inside onReadable, so
// the loop must not delete the watcher synchronously there (QObject::deleteLater).
using FdWatcher = std::function<std::shared_ptr<void>(int fd, std::function<void()> onReadable)>;

}  // namespace tralune::linux_desktop
