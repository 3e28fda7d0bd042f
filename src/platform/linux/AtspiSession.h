#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/platform/Accessibility.h"
#include "core/platform/Clock.h"

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _GError GError;
typedef struct _GMainContext GMainContext;

namespace tralune::linux_desktop {

// libatspi's connection to the accessibility bus. libatspi keeps process-wide state without locks
// and connects once per process, so there is one session, and every use of libatspi (including
// dropping a reference to one of its objects) happens under its lock. Its D-Bus connections are
// moved to a main context of the session's own, which only the lock holder iterates: a GLib main
// loop on the GUI thread never dispatches them behind the capture's back.
class AtspiSession {
public:
    static std::shared_ptr<AtspiSession> shared();
    ~AtspiSession();
    AtspiSession(const AtspiSession&) = delete;
    AtspiSession& operator=(const AtspiSession&) = delete;

    using Lock = std::unique_lock<std::recursive_mutex>;
    Lock lock() { return Lock(mutex_); }

    // Connects on first use (under the lock). False when the accessibility bus cannot be
    // reached; the next call tries again.
    bool connect();
    // Handles the events that arrived since the last call (under the lock), so that libatspi's
    // view of the applications is current.
    void dispatchPendingEvents();
    // Bounds each call into another application. Under the lock.
    void setTimeout(Duration timeout);

    // Calls into other applications made through this session since the process started.
    std::uint64_t callCount() const { return calls_.load(std::memory_order_relaxed); }
    void countCall(std::uint64_t n = 1) { calls_.fetch_add(n, std::memory_order_relaxed); }
    // Before asking whether an object has an interface: libatspi fetches an object's interfaces
    // on the first such question and keeps them, so only that one is a call.
    void countInterfaceLookup(AtspiAccessible* accessible);

private:
    AtspiSession() = default;

    std::recursive_mutex mutex_;
    bool connected_ = false;
    GMainContext* context_ = nullptr;
    GMainContext* staging_ = nullptr;
    std::atomic<std::uint64_t> calls_{0};
};

// What a libatspi error means for the port; frees the error. AXError::none when there is none.
AXError takeAtspiError(GError*& error);

// One reference to an AtspiAccessible, dropped under the session's lock.
class AtspiRef {
public:
    AtspiRef() = default;
    // Takes over a reference the caller owns (libatspi's "transfer full").
    AtspiRef(std::shared_ptr<AtspiSession> session, AtspiAccessible* adopted);
    ~AtspiRef();
    AtspiRef(AtspiRef&& other) noexcept;
    AtspiRef& operator=(AtspiRef&& other) noexcept;
    AtspiRef(const AtspiRef&) = delete;
    AtspiRef& operator=(const AtspiRef&) = delete;

    // A further reference to the same object.
    AtspiRef share() const;
    AtspiAccessible* get() const { return accessible_; }
    explicit operator bool() const { return accessible_ != nullptr; }

private:
    void reset();
    std::shared_ptr<AtspiSession> session_;
    AtspiAccessible* accessible_ = nullptr;
};

// An element of the port: one accessible object of another application.
class AtspiElement final : public AXElementHandle {
public:
    explicit AtspiElement(AtspiRef ref) : ref_(std::move(ref)) {}
    AtspiAccessible* accessible() const { return ref_.get(); }
    const AtspiRef& ref() const { return ref_; }

private:
    AtspiRef ref_;
};

// This process's own window, which is not looked into: it stands for the window's process only,
// so that the capture treats the point as its own (and leaves it alone), whether or not this
// process's tree is on the accessibility bus.
class OwnWindowElement final : public AXElementHandle {
public:
    explicit OwnWindowElement(ProcessID pid) : pid_(pid) {}
    ProcessID pid() const { return pid_; }

private:
    ProcessID pid_;
};

}  // namespace tralune::linux_desktop
