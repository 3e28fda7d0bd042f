#include "platform/linux/AtspiBusStatus.h"

#include <gio/gio.h>

#include <memory>
#include <mutex>
#include <string>

namespace tralune::linux_desktop {
namespace {

constexpr int kTimeoutMs = 500;

struct Unref {
    void operator()(GDBusConnection* c) const { g_object_unref(c); }
    void operator()(GVariant* v) const { g_variant_unref(v); }
};

using Connection = std::unique_ptr<GDBusConnection, Unref>;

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

// The trust check asks every few seconds for the life of the process; a new connection each
// time (authentication, Hello) cost more wake-ups than the question. The connection is kept and
// made again when the bus address changes or the bus went away.
class SessionBus {
public:
    std::unique_ptr<GVariant, Unref> call(const char* method, GVariant* parameters) {
        if (parameters) g_variant_ref_sink(parameters);
        std::unique_ptr<GVariant, Unref> owned(parameters);
        std::lock_guard lock(mutex_);
        GDBusConnection* bus = current();
        if (!bus) return nullptr;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", method,
            parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, &error);
        g_clear_error(&error);
        if (!reply && g_dbus_connection_is_closed(bus)) connection_.reset();
        return std::unique_ptr<GVariant, Unref>(reply);
    }

private:
    GDBusConnection* current() {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        g_clear_error(&error);
        if (!address) return nullptr;
        if (!connection_ || g_dbus_connection_is_closed(connection_.get()) || address_ != address) {
            connection_ = connect(address);
            address_ = address;
        }
        g_free(address);
        return connection_.get();
    }

    std::mutex mutex_;
    std::string address_;
    Connection connection_;
};

std::unique_ptr<GVariant, Unref> callProperties(const char* method, GVariant* parameters) {
    static SessionBus bus;
    return bus.call(method, parameters);
}

}  // namespace

std::optional<bool> accessibilityBusEnabled() {
    auto reply = callProperties("Get", g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"));
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) return std::nullopt;
    GVariant* boxed = nullptr;
    g_variant_get(reply.get(), "(v)", &boxed);
    std::optional<bool> enabled;
    if (g_variant_is_of_type(boxed, G_VARIANT_TYPE_BOOLEAN))
        enabled = g_variant_get_boolean(boxed) != FALSE;
    g_variant_unref(boxed);
    return enabled;
}

bool enableAccessibilityBus() {
    auto reply = callProperties(
        "Set", g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)));
    return reply != nullptr;
}

}  // namespace tralune::linux_desktop
