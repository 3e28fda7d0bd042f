#include "platform/linux/AtspiBusStatus.h"

#include <gio/gio.h>

#include <memory>

namespace tralune::linux_desktop {
namespace {

constexpr int kTimeoutMs = 500;

struct Unref {
    void operator()(GDBusConnection* c) const { g_object_unref(c); }
    void operator()(GVariant* v) const { g_variant_unref(v); }
};

std::unique_ptr<GDBusConnection, Unref> sessionBus() {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!address) {
        g_clear_error(&error);
        return nullptr;
    }
    // A private connection: the shared one would stay tied to the first address it saw.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
    g_clear_error(&error);
    return std::unique_ptr<GDBusConnection, Unref>(connection);
}

std::unique_ptr<GVariant, Unref> callProperties(const char* method, GVariant* parameters) {
    auto bus = sessionBus();
    if (!bus) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus.get(), "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", method,
        parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    return std::unique_ptr<GVariant, Unref>(reply);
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
