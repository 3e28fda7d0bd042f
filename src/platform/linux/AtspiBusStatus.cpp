#include "platform/linux/AtspiBusStatus.h"

#include <gio/gio.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace tralune::linux_desktop {
namespace {

constexpr int kTimeoutMs = 500;
constexpr const char* kBusName = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

struct Unref {
    void operator()(GDBusConnection* c) const { g_object_unref(c); }
    void operator()(GVariant* v) const { g_variant_unref(v); }
};

using Connection = std::unique_ptr<GDBusConnection, Unref>;
using Variant = std::unique_ptr<GVariant, Unref>;

Connection connect(const char* address) {
    GError* error = nullptr;
    // A private connection: the shared one would stay tied to the first address it saw.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_clear_error(&error);
    return Connection(connection);
}

Variant callSync(GDBusConnection* bus, const char* destination, const char* path,
                 const char* interface, const char* method, GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, destination, path, interface, method, parameters, nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    return Variant(reply);
}

const char* orEmpty(const char* s) {
    return s ? s : "";
}

std::optional<bool> booleanIn(GVariant* boxed) {
    if (!boxed || !g_variant_is_of_type(boxed, G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
    return g_variant_get_boolean(boxed) != FALSE;
}

// The trust check asks every few seconds for the life of the process. A round trip each time
// wakes the connection's worker thread and the caller several times; instead the switch is read
// once and then followed through the launcher's PropertiesChanged signal, and read again only
// when the launcher changes hands or the connection goes. The connection is made again when the
// bus address changes or the bus went away.
class SessionBus {
public:
    std::optional<bool> isEnabled() {
        std::lock_guard lock(mutex_);
        GDBusConnection* bus = current();
        if (!bus) return std::nullopt;
        std::uint64_t seen;
        {
            std::lock_guard state(stateMutex_);
            if (known_) return enabled_;
        }
        // Whose signals count: only the launcher that answers for the name now. Known before the
        // property is read, so that a change signalled meanwhile is not turned away.
        auto owner =
            callSync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "GetNameOwner", g_variant_new("(s)", kBusName));
        {
            std::lock_guard state(stateMutex_);
            owner_.clear();
            if (owner && g_variant_is_of_type(owner.get(), G_VARIANT_TYPE("(s)"))) {
                const gchar* name = nullptr;
                g_variant_get(owner.get(), "(&s)", &name);
                owner_ = name;
            }
            seen = changes_;
        }
        auto reply = callSync(bus, kBusName, kBusPath, kProperties, "Get",
                              g_variant_new("(ss)", kStatusInterface, "IsEnabled"));
        forgetIfClosed();
        std::optional<bool> enabled;
        if (reply && g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) {
            GVariant* boxed = nullptr;
            g_variant_get(reply.get(), "(v)", &boxed);
            enabled = booleanIn(boxed);
            g_variant_unref(boxed);
        }
        std::lock_guard state(stateMutex_);
        // A signal that came in meanwhile is newer than this answer.
        if (changes_ != seen) return known_ ? std::optional<bool>(enabled_) : enabled;
        if (enabled && !owner_.empty()) {
            known_ = true;
            enabled_ = *enabled;
        }
        return enabled;
    }

    bool enable() {
        std::lock_guard lock(mutex_);
        GDBusConnection* bus = current();
        if (!bus) return false;
        auto reply = callSync(
            bus, kBusName, kBusPath, kProperties, "Set",
            g_variant_new("(ssv)", kStatusInterface, "IsEnabled", g_variant_new_boolean(TRUE)));
        forgetIfClosed();
        if (!reply) return false;
        std::lock_guard state(stateMutex_);
        ++changes_;
        known_ = false;
        return true;
    }

private:
    GDBusConnection* current() {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        g_clear_error(&error);
        if (!address) return nullptr;
        if (!connection_ || g_dbus_connection_is_closed(connection_.get()) || address_ != address) {
            replace(connect(address));
            address_ = address;
        }
        g_free(address);
        return connection_.get();
    }

    void replace(Connection connection) {
        if (connection_) g_dbus_connection_remove_filter(connection_.get(), filter_);
        {
            std::lock_guard state(stateMutex_);
            watched_ = connection.get();
            known_ = false;
            owner_.clear();
        }
        connection_ = std::move(connection);
        if (!connection_) return;
        filter_ =
            g_dbus_connection_add_filter(connection_.get(), &SessionBus::filter, this, nullptr);
        // Without these the bus would not route the signals here.
        const std::string changed = std::string("type='signal',interface='") + kProperties +
                                    "',member='PropertiesChanged',path='" + kBusPath + "'";
        const std::string owners = std::string(
                                       "type='signal',sender='org.freedesktop.DBus',"
                                       "member='NameOwnerChanged',arg0='") +
                                   kBusName + "'";
        for (const auto& rule : {changed, owners}) {
            callSync(connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus", "AddMatch", g_variant_new("(s)", rule.c_str()));
        }
    }

    void forgetIfClosed() {
        if (connection_ && g_dbus_connection_is_closed(connection_.get())) replace(nullptr);
    }

    // On the connection's worker thread, for every incoming message; never holds `mutex_`, which
    // a caller keeps while it waits for a reply this thread has to deliver.
    static GDBusMessage* filter(GDBusConnection* connection, GDBusMessage* message,
                                gboolean incoming, gpointer data) {
        if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_SIGNAL)
            static_cast<SessionBus*>(data)->observe(connection, message);
        return message;
    }

    void observe(GDBusConnection* connection, GDBusMessage* message) {
        const std::string member = orEmpty(g_dbus_message_get_member(message));
        const std::string sender = orEmpty(g_dbus_message_get_sender(message));
        GVariant* body = g_dbus_message_get_body(message);
        std::lock_guard state(stateMutex_);
        if (connection != watched_) return;
        if (member == "NameOwnerChanged" && sender == "org.freedesktop.DBus") {
            ++changes_;
            known_ = false;
            return;
        }
        if (member != "PropertiesChanged" || owner_.empty() || sender != owner_ || !body ||
            g_strcmp0(g_dbus_message_get_path(message), kBusPath) != 0 ||
            !g_variant_is_of_type(body, G_VARIANT_TYPE("(sa{sv}as)")))
            return;
        const gchar* interface = nullptr;
        GVariant* changed = nullptr;
        const gchar** invalidated = nullptr;
        g_variant_get(body, "(&s@a{sv}^a&s)", &interface, &changed, &invalidated);
        if (g_strcmp0(interface, kStatusInterface) == 0) {
            if (Variant value{g_variant_lookup_value(changed, "IsEnabled", nullptr)}) {
                ++changes_;
                if (auto enabled = booleanIn(value.get())) {
                    known_ = true;
                    enabled_ = *enabled;
                } else {
                    known_ = false;
                }
            }
            for (auto** name = invalidated; name && *name; ++name) {
                if (g_strcmp0(*name, "IsEnabled") == 0) {
                    ++changes_;
                    known_ = false;
                }
            }
        }
        g_variant_unref(changed);
        g_free(invalidated);
    }

    std::mutex mutex_;  // one caller at a time; held across round trips
    std::string address_;
    Connection connection_;
    guint filter_ = 0;

    std::mutex stateMutex_;  // what the signals tell; shared with the worker thread
    GDBusConnection* watched_ = nullptr;
    std::string owner_;
    std::uint64_t changes_ = 0;
    bool known_ = false;
    bool enabled_ = false;
};

// Never destroyed: the worker thread may still be running the filter when the process exits.
SessionBus& sessionBus() {
    static auto* bus = new SessionBus;
    return *bus;
}

}  // namespace

std::optional<bool> accessibilityBusEnabled() {
    return sessionBus().isEnabled();
}

bool enableAccessibilityBus() {
    return sessionBus().enable();
}

}  // namespace tralune::linux_desktop
