#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace tralune::linux_desktop {

using XWindowId = unsigned long;

// One client connection to an X server. Xlib's default error handler ends the process (an
// off-screen XGetImage is enough to raise BadMatch), so opening any connection installs a handler
// that only logs; calls whose errors matter run inside trapErrors. A connection is used from one
// thread at a time: callers on other threads hold lock().
class X11Connection {
public:
    // An empty name means $DISPLAY.
    explicit X11Connection(const std::string& displayName = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    _XDisplay* display() const { return display_; }
    XWindowId root() const;
    std::unique_lock<std::mutex> lock() const { return std::unique_lock(mutex_); }

    unsigned long atom(const std::string& name) const;

    // Runs `work` and returns the code of the first X error it caused (0 when none); the errors
    // go nowhere else.
    int trapErrors(const std::function<void()>& work) const;

    // A property of 32-bit items (CARDINAL, WINDOW, ATOM …); none when missing, of another
    // format, or the window is gone.
    std::optional<std::vector<unsigned long>> longsProperty(XWindowId window,
                                                            const std::string& name) const;
    std::optional<std::string> stringProperty(XWindowId window, const std::string& name) const;

private:
    // Reads a property whose items have `format` bits; calls `take(data, count)` only when it does.
    void readProperty(XWindowId window, const std::string& name, int format,
                      const std::function<void(const unsigned char*, unsigned long)>& take) const;

    _XDisplay* display_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::map<std::string, unsigned long> atoms_;
};

// Installs the logging X error handler once per process; opening a connection does it too.
void installX11ErrorHandler();
// Sets the handler again after another part of the process (Qt, opening its display) set its own.
void reclaimX11ErrorHandler();

}  // namespace tralune::linux_desktop
