#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tralune {

namespace detail {
struct SlotBase {
    bool connected = true;
};
}  // namespace detail

// A link between a signal and one observer. Copies refer to the same link.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
    void disconnect() const {
        if (auto slot = slot_.lock()) slot->connected = false;
    }
    bool connected() const {
        auto slot = slot_.lock();
        return slot && slot->connected;
    }

private:
    std::weak_ptr<detail::SlotBase> slot_;
};

// Disconnects when it goes away; owners keep these for observers that capture `this`.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& o) noexcept
        : connection_(std::exchange(o.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.disconnect();
            connection_ = std::exchange(o.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }
    void disconnect() { connection_.disconnect(); }

private:
    Connection connection_;
};

// Synchronous observer list for the main thread. Observers may connect or disconnect (any
// observer) while it is emitting: a new observer hears from the next emit on, a removed one
// is not called again.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Connection connect(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        prune();
        slots_.push_back(slot);
        return Connection(slot);
    }

    void emit(const Args&... args) const {
        const auto snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (slot->connected) slot->handler(args...);
        }
    }

    bool empty() const {
        return std::none_of(slots_.begin(), slots_.end(), [](auto& s) { return s->connected; });
    }

private:
    struct Slot : detail::SlotBase {
        Handler handler;
    };
    void prune() {
        std::erase_if(slots_, [](const auto& s) { return !s->connected; });
    }
    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace tralune
