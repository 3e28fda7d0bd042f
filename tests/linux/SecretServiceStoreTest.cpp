#include <gio/gio.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Processes.h"
#include "core/translation/Keychain.h"
#include "platform/linux/SecretServiceStore.h"

namespace tralune::linux_desktop {
namespace {

using namespace std::chrono_literals;
using tralune::testing::Child;

// A private session bus (no service activation) with GNOME Keyring on it, its login keyring
// unlocked with a throwaway password, all under a temporary home.
class SecretServiceStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = tralune::testing::makeTempDir("tralune-keyring-");
        if (home.empty()) return;
        std::filesystem::create_directories(home / "run");
        std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::ofstream(home / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><auth>EXTERNAL</auth><listen>unix:dir="
            << home.string()
            << "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
               "<allow own=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n";
        bus = tralune::testing::spawnChild(
            {"dbus-daemon", "--nofork", "--nopidfile",
             "--config-file=" + (home / "bus.conf").string(), "--print-address=1"},
            false, true);
        const std::string address = tralune::testing::readLine(bus.out, 5000ms);
        if (address.empty()) return;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

        keyring = tralune::testing::spawnChild(
            {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, true,
            false);
        if (keyring.pid <= 0) return;
        [[maybe_unused]] auto written = write(keyring.in, "throwaway", 9);
        close(keyring.in);
        keyring.in = -1;
        ready = waitForName(address, "org.freedesktop.secrets", 10s);
    }

    static void TearDownTestSuite() {
        // The bus is about to go away; that must not end this process.
        if (GDBusConnection* c = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(c, FALSE);
            g_object_unref(c);
        }
        tralune::testing::stopChild(keyring);
        tralune::testing::stopChild(bus);
        if (!home.empty()) std::filesystem::remove_all(home);
    }

    void SetUp() override {
        if (!ready) GTEST_SKIP() << "no private Secret Service (dbus-daemon, gnome-keyring)";
    }

    static bool waitForName(const std::string& address, const char* name,
                            std::chrono::seconds limit) {
        GDBusConnection* c = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!c) return false;
        bool owned = false;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!owned && std::chrono::steady_clock::now() < end) {
            GVariant* reply = g_dbus_connection_call_sync(
                c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"),
                G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
            if (reply) {
                gboolean has = FALSE;
                g_variant_get(reply, "(b)", &has);
                g_variant_unref(reply);
                owned = has;
            }
            if (!owned) g_usleep(50000);
        }
        g_object_unref(c);
        return owned;
    }

    static inline std::filesystem::path home;
    static inline Child bus;
    static inline Child keyring;
    static inline bool ready = false;
};

TEST_F(SecretServiceStoreTest, KeychainRoundTripsThroughTheSecretService) {
    SecretServiceStore store;
    Keychain keychain(store);
    EXPECT_TRUE(keychain.isStoreAvailable());
    EXPECT_EQ(keychain.savedKeys(), ProviderKeys{});

    ASSERT_TRUE(keychain.setKey("sk-or-v1-first-key-0001", Provider::openRouter));
    ASSERT_TRUE(keychain.setKey("sk-or-v1-second-key-0002", Provider::openRouter));
    ASSERT_TRUE(keychain.setKey("short", Provider::deepSeek));
    EXPECT_EQ(keychain.key(Provider::openRouter), "sk-or-v1-second-key-0002");
    EXPECT_EQ(keychain.key(Provider::deepSeek), "short");
    EXPECT_FALSE(keychain.key(Provider::openAI));
    EXPECT_EQ(keychain.savedKeys(),
              (ProviderKeys{{Provider::openRouter, "sk-…0002"}, {Provider::deepSeek, "•••••"}}));

    // Replacing left one item, labelled, with the hint and never the key in its attributes.
    const auto items = store.items(Keychain::kService);
    ASSERT_TRUE(items);
    int routerItems = 0;
    for (const auto& item : *items) {
        if (item.account != "openrouter") continue;
        ++routerItems;
        EXPECT_EQ(item.label, "Tralune · OpenRouter API key");
        EXPECT_EQ(item.hint, "sk-…0002");
    }
    EXPECT_EQ(routerItems, 1);

    EXPECT_TRUE(keychain.setKey("", Provider::openRouter));
    EXPECT_FALSE(keychain.key(Provider::openRouter));
    EXPECT_TRUE(keychain.removeKey(Provider::openRouter));  // already gone: no error
    EXPECT_EQ(keychain.savedKeys(), (ProviderKeys{{Provider::deepSeek, "•••••"}}));

    // An item of the service under another account is not a provider's.
    ASSERT_TRUE(store.store({std::string(Keychain::kService), "anthropic", "other", "x"}, "k"));
    EXPECT_EQ(keychain.savedKeys().size(), 1U);
    EXPECT_TRUE(keychain.setKey(std::nullopt, Provider::deepSeek));
}

TEST_F(SecretServiceStoreTest, AServiceThatDoesNotAnswerTimesOutAsAFailure) {
    SecretServiceStore store(300ms);
    Keychain keychain(store);
    ASSERT_TRUE(keychain.setKey("sk-kept-123456789", Provider::openAI));

    kill(keyring.pid, SIGSTOP);
    EXPECT_FALSE(keychain.key(Provider::openAI));
    EXPECT_FALSE(keychain.savedKeysIfReadable());
    EXPECT_FALSE(keychain.setKey("sk-new-987654321", Provider::openAI));
    kill(keyring.pid, SIGCONT);

    // The service answers again. A write it had already received may still land, since a
    // cancelled call cannot be taken back from the bus; either key is a valid outcome.
    SecretServiceStore patient;
    const auto key = Keychain(patient).key(Provider::openAI);
    ASSERT_TRUE(key);
    EXPECT_TRUE(*key == "sk-kept-123456789" || *key == "sk-new-987654321") << *key;
    EXPECT_TRUE(Keychain(patient).setKey("", Provider::openAI));
    EXPECT_FALSE(Keychain(patient).key(Provider::openAI));
}

TEST(SecretServiceStore, NoSessionBusMeansNoKeysAndNoAvailability) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tralune-bus", 1);
            unsetenv("DISPLAY");
            SecretServiceStore store;
            Keychain keychain(store);
            const bool ok = !keychain.isStoreAvailable() && !keychain.key(Provider::openAI) &&
                            !keychain.setKey("sk-abcdefghij", Provider::openAI) &&
                            !keychain.savedKeysIfReadable() && keychain.savedKeys().empty() &&
                            !keychain.removeKey(Provider::openAI);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tralune::linux_desktop
