#include "DesktopSession.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "XClient.h"

namespace tralune::e2e {

using namespace std::chrono_literals;

namespace {
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kKeyringPassword = "e2e-throwaway";

// Variables worth keeping from the caller: the search path and the sanitizers' settings.
Environment inheritedEnvironment() {
    Environment env;
    for (const char* name : {"PATH", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "LSAN_OPTIONS",
                             "UBSAN_OPTIONS", "TSAN_OPTIONS", "TMPDIR"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

GDBusConnection* connect(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

bool hasOwner(GDBusConnection* c, const std::string& name) {
    GVariant* reply = g_dbus_connection_call_sync(
        c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000,
        nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}
}  // namespace

std::vector<std::string> DesktopSession::missingPrograms() {
    std::vector<std::string> missing;
    for (const char* program : {"Xvfb", "dbus-daemon", kLauncher, "gnome-keyring-daemon"}) {
        if (!programExists(program)) missing.emplace_back(program);
    }
    return missing;
}

DesktopSession::DesktopSession(SessionOptions options) : options_(std::move(options)) {}

DesktopSession::~DesktopSession() {
    stop();
}

bool DesktopSession::fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

std::filesystem::path DesktopSession::logFile(const std::string& name) const {
    return logDirectory_ / (name + ".log");
}

bool DesktopSession::start() {
    if (started_) return problem_.empty();
    started_ = true;
    if (const auto missing = missingPrograms(); !missing.empty()) {
        std::string list;
        for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        return fail("not installed: " + list);
    }
    becomeSubreaper();
    std::string pattern = (std::filesystem::temp_directory_path() / "tralune-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fail("cannot create a temporary home");
    home_ = pattern;
    for (const auto& dir : {configHome(), dataHome(), cacheHome(), runtimeDir()}) {
        std::filesystem::create_directories(dir);
    }
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
    logDirectory_ = options_.logDirectory.empty() ? home_ / "logs" : options_.logDirectory;
    std::error_code error;
    std::filesystem::create_directories(logDirectory_, error);

    environment_ = withVariables(
        inheritedEnvironment(),
        {"HOME=" + home_.string(), "XDG_CONFIG_HOME=" + configHome().string(),
         "XDG_DATA_HOME=" + dataHome().string(), "XDG_CACHE_HOME=" + cacheHome().string(),
         "XDG_RUNTIME_DIR=" + runtimeDir().string(), "XDG_SESSION_TYPE=x11", "LANG=C.UTF-8",
         // No dconf service on a private bus; settings stay in each process's memory.
         "GSETTINGS_BACKEND=memory", "GTK_USE_PORTAL=0"});
    return startX() && startBus() && startAccessibility() && startKeyring() &&
           (startOptional(), true);
}

bool DesktopSession::startX() {
    const Child x = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", options_.screen, "-nolisten",
                           "tcp", "-noreset", "+extension", "RANDR"},
                          "Xvfb", {}, true);
    if (x.pid <= 0) return fail("Xvfb did not start");
    const auto number = readLine(x.out, 10s);
    close(x.out);
    if (!number || number->empty() || number->find_first_not_of("0123456789") != std::string::npos)
        return fail("Xvfb did not report a display (see " + logFile("Xvfb").string() + ")");
    display_ = ":" + *number;
    environment_ = withVariables(environment_, {"DISPLAY=" + display_});
    return true;
}

bool DesktopSession::startBus() {
    // No service activation: every service on this bus is one the session started itself, so
    // nothing starts behind the tests' back and everything can be stopped by id.
    const auto config = home_ / "session-bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><auth>EXTERNAL</auth><listen>unix:dir="
        << runtimeDir().string()
        << "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
           "<allow own=\"*\"/><allow receive_sender=\"*\"/></policy>"
           "</busconfig>\n";
    const Child bus = spawn({"dbus-daemon", "--nofork", "--nopidfile",
                             "--config-file=" + config.string(), "--print-address=1"},
                            "dbus-session", {}, true);
    if (bus.pid <= 0) return fail("dbus-daemon did not start");
    const auto address = readLine(bus.out, 10s);
    close(bus.out);
    if (!address || address->empty()) return fail("the session bus did not report its address");
    busAddress_ = *address;
    environment_ = withVariables(environment_, {"DBUS_SESSION_BUS_ADDRESS=" + busAddress_});
    return true;
}

bool DesktopSession::startAccessibility() {
    if (spawn({kLauncher, "--launch-immediately", "--a11y=1"}, "at-spi-bus-launcher").pid <= 0)
        return fail("at-spi-bus-launcher did not start");
    if (!waitForBusName("org.a11y.Bus", 10s)) return fail("org.a11y.Bus did not appear");
    // Qt applications expose their tree only when this is on before they start.
    GDBusConnection* c = connect(busAddress_);
    if (!c) return fail("cannot connect to the session bus");
    GVariant* reply = g_dbus_connection_call_sync(
        c, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
        nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    // The bus address answers once the accessibility bus itself runs.
    GVariant* address = g_dbus_connection_call_sync(
        c, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
    if (address) g_variant_unref(address);
    g_object_unref(c);
    if (!address) return fail("the accessibility bus did not start");
    if (accessibilityEnabled() != true) return fail("the accessibility bus could not be enabled");
    return true;
}

bool DesktopSession::startKeyring() {
    // --unlock reads the password on stdin; the login keyring is created with it on first use.
    SpawnOptions options{
        {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
        environment_,
        logFile("gnome-keyring"),
        false,
        kKeyringPassword};
    const Child keyring = tralune::e2e::spawn(options);
    if (keyring.pid <= 0) return fail("gnome-keyring-daemon did not start");
    children_.push_back(keyring.pid);
    if (!waitForBusName("org.freedesktop.secrets", 10s))
        return fail("org.freedesktop.secrets did not appear on the session bus");
    return true;
}

void DesktopSession::startOptional() {
    XClient x(display_);
    if (!x.isOpen()) return;
    auto startPart = [&](bool wanted, const std::string& program,
                         const std::vector<std::string>& argv, const std::string& selection) {
        if (!wanted || !programExists(program)) return;
        const Child child = spawn(argv, program);
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!x.selectionOwned(selection) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
        }
        if (x.selectionOwned(selection)) {
            optionalParts_.push_back(program);
        } else {
            stopChild(child.pid);
        }
    };
    const std::string screen = "0";
    startPart(options_.windowManager, "openbox", {"openbox", "--sm-disable"}, "WM_S" + screen);
    startPart(options_.compositor, "xcompmgr", {"xcompmgr"}, "_NET_WM_CM_S" + screen);
    startPart(options_.tray, "trayer",
              {"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
               "--height", "24", "--SetDockType", "true", "--transparent", "false"},
              "_NET_SYSTEM_TRAY_S" + screen);
}

Child DesktopSession::spawn(const std::vector<std::string>& argv, const std::string& logName,
                            const Environment& extra, bool pipeStdout) {
    SpawnOptions options{argv, withVariables(environment_, extra), logFile(logName), pipeStdout,
                         std::nullopt};
    const Child child = tralune::e2e::spawn(options);
    if (child.pid > 0) children_.push_back(child.pid);
    return child;
}

Child DesktopSession::spawnWithOutput(const std::vector<std::string>& argv,
                                      const Environment& extra) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    // The pipe's write end as the log: stdout and stderr both go to it.
    SpawnOptions options{argv, withVariables(environment_, extra),
                         "/proc/self/fd/" + std::to_string(fds[1]), false, std::nullopt};
    const Child child = tralune::e2e::spawn(options);
    close(fds[1]);
    if (child.pid <= 0) {
        close(fds[0]);
        return {};
    }
    children_.push_back(child.pid);
    return {child.pid, fds[0]};
}

void DesktopSession::stopChild(pid_t pid) {
    stopProcess(pid);
    std::erase(children_, pid);
}

int DesktopSession::run(const std::vector<std::string>& argv,
                        const std::optional<std::string>& stdinText, std::string* output,
                        std::chrono::milliseconds limit, const Environment& extra) {
    const auto name = std::filesystem::path(argv.front()).filename().string();
    SpawnOptions options{argv, withVariables(environment_, extra), logFile(name), false, stdinText};
    return runToCompletion(options, output, limit);
}

bool DesktopSession::waitForBusName(const std::string& name,
                                    std::chrono::milliseconds limit) const {
    GDBusConnection* c = connect(busAddress_);
    if (!c) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    bool owned = hasOwner(c, name);
    while (!owned && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
        owned = hasOwner(c, name);
    }
    g_object_unref(c);
    return owned;
}

std::optional<bool> DesktopSession::accessibilityEnabled() const {
    GDBusConnection* c = connect(busAddress_);
    if (!c) return std::nullopt;
    GVariant* reply = g_dbus_connection_call_sync(
        c, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_object_unref(c);
    if (!reply) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool enabled = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return enabled;
}

bool DesktopSession::waitForAccessibleApplication(pid_t pid,
                                                  std::chrono::milliseconds limit) const {
    GDBusConnection* session = connect(busAddress_);
    if (!session) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_object_unref(session);
    if (!reply) return false;
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    GDBusConnection* a11y = connect(address);
    g_variant_unref(reply);
    if (!a11y) return false;

    auto listed = [&] {
        GVariant* children = g_dbus_connection_call_sync(
            a11y, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
            "org.a11y.atspi.Accessible", "GetChildren", nullptr, G_VARIANT_TYPE("(a(so))"),
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (!children) return false;
        bool found = false;
        GVariantIter* iter = nullptr;
        const gchar* name = nullptr;
        const gchar* path = nullptr;
        g_variant_get(children, "(a(so))", &iter);
        while (!found && g_variant_iter_next(iter, "(&s&o)", &name, &path)) {
            GVariant* owner = g_dbus_connection_call_sync(
                a11y, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixProcessID", g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            if (!owner) continue;
            guint32 ownerPid = 0;
            g_variant_get(owner, "(u)", &ownerPid);
            g_variant_unref(owner);
            found = static_cast<pid_t>(ownerPid) == pid;
        }
        g_variant_iter_free(iter);
        g_variant_unref(children);
        return found;
    };
    const auto end = std::chrono::steady_clock::now() + limit;
    bool found = listed();
    while (!found && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        found = listed();
    }
    g_object_unref(a11y);
    return found;
}

std::vector<pid_t> DesktopSession::runningProcesses() const {
    std::vector<pid_t> running;
    for (const pid_t pid : children_) {
        if (isRunning(pid)) running.push_back(pid);
    }
    for (const pid_t pid : descendantsOf(getpid())) {
        if (std::find(running.begin(), running.end(), pid) == running.end()) running.push_back(pid);
    }
    return running;
}

void DesktopSession::stop() {
    // Newest first: applications before the services they use, the X server last.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) stopProcess(*it, 2s);
    children_.clear();
    // Whatever the session's processes left behind was adopted by this process.
    for (int round = 0; round < 3; ++round) {
        const auto left = descendantsOf(getpid());
        if (left.empty()) break;
        for (const pid_t pid : left) stopProcess(pid, 1s);
    }
    // Adopted processes that ended on their own are reaped here, or they would outlive the
    // session as zombies once this process ends.
    const auto end = std::chrono::steady_clock::now() + 500ms;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t reaped = waitpid(-1, nullptr, WNOHANG);
        if (reaped < 0) break;  // no children left
        if (reaped == 0) std::this_thread::sleep_for(10ms);
    }
    if (!home_.empty() && !options_.keepHome) {
        std::error_code error;
        std::filesystem::remove_all(home_, error);
        home_.clear();
    }
}

}  // namespace tralune::e2e
