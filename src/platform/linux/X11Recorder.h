#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct _XDisplay;

namespace tralune::linux_desktop {

class X11Connection;

// One device event of the whole session as the RECORD extension reports it.
struct RecordedEvent {
    enum class Kind { keyDown, keyUp, buttonDown, buttonUp, motion };
    Kind kind = Kind::keyDown;
    unsigned detail = 0;     // X key code or button number
    unsigned long time = 0;  // server time in milliseconds
    int rootX = 0, rootY = 0;
};

// Watches keys, buttons and motion of every client through RECORD. The context is made on the
// control connection; its data arrives asynchronously on a second connection of its own, whose
// descriptor the owner polls (processPending reads what is there and never blocks).
class X11Recorder {
public:
    using Handler = std::function<void(const RecordedEvent&)>;

    // Not running (see isRunning) when the server lacks RECORD or refuses the context.
    X11Recorder(X11Connection& control, const std::string& displayName, Handler handler);
    ~X11Recorder();
    X11Recorder(const X11Recorder&) = delete;
    X11Recorder& operator=(const X11Recorder&) = delete;

    bool isRunning() const { return data_ != nullptr && !lost_; }
    // The data connection's descriptor; -1 when not running.
    int fileDescriptor() const;
    // Hands every event that has arrived to the handler. False when the data connection was lost
    // (now or before): nothing more will come.
    bool processPending();

    // Whether the server offers RECORD at all.
    static bool isSupported(const X11Connection& connection);

private:
    bool peerClosed() const;
    void close();

    X11Connection& control_;
    Handler handler_;
    _XDisplay* data_ = nullptr;
    unsigned long context_ = 0;
    bool lost_ = false;
};

}  // namespace tralune::linux_desktop
