#include "platform/linux/XdgAutostart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <mutex>

#include "core/persistence/AtomicFile.h"
#include "core/persistence/Preferences.h"
#include "core/runtime/Log.h"
#include "platform/sim/MemoryDefaults.h"

namespace tralune::linux_desktop {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tralune-autostart-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(XdgAutostart, RegisterWritesTheEntryAndUnregisterRemovesIt) {
    TempDir config;
    XdgAutostart autostart(config.path(), "/opt/Tralune Beta/bin/tralune");
    EXPECT_EQ(autostart.entryFile(), config.path() / "autostart" / "app.tralune.Tralune.desktop");
    EXPECT_FALSE(autostart.isEnabled());

    EXPECT_EQ(autostart.registerMainApp(), std::nullopt);
    EXPECT_TRUE(autostart.isEnabled());
    const std::string text = readWholeFile(autostart.entryFile()).contents;
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=Tralune\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nExec=\"/opt/Tralune Beta/bin/tralune\"\n"), std::string::npos) << text;

    EXPECT_EQ(autostart.unregisterMainApp(), std::nullopt);
    EXPECT_FALSE(fs::exists(autostart.entryFile()));
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_EQ(autostart.unregisterMainApp(), std::nullopt) << "already gone is fine";
}

TEST(XdgAutostart, StatusReadsWhatTheDesktopWouldStart) {
    TempDir config;
    XdgAutostart autostart(config.path(), "/usr/bin/tralune");
    const std::pair<const char*, bool> cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=tralune\n", true},
        {"[Desktop Entry]\nExec=tralune\nHidden=true\n", false},
        {"[Desktop Entry]\nExec=tralune\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nExec=tralune\nX-GNOME-Autostart-enabled=true\nHidden=false\n", true},
        {"# comment\n[Other Group]\nHidden=true\n[Desktop Entry]\nExec=tralune\n", true},
        {"[Desktop Action x]\nExec=tralune\n", false},
        {"", false},
    };
    for (const auto& [text, enabled] : cases) {
        writeText(autostart.entryFile(), text);
        EXPECT_EQ(autostart.isEnabled(), enabled) << text;
    }
}

TEST(XdgAutostart, ExecValuesAreQuotedAndEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/tralune", R"("/usr/bin/tralune")"},
        {"/opt/My Apps/tralune", R"("/opt/My Apps/tralune")"},
        {"/opt/$HOME/`x`/tralune", R"("/opt/\\$HOME/\\`x\\`/tralune")"},
        {"/opt/a\"b/tralune", R"("/opt/a\\"b/tralune")"},
        {"/opt/a\\b/tralune", R"("/opt/a\\\\b/tralune")"},
        {"/opt/100%/tralune", R"("/opt/100%%/tralune")"},
    };
    for (const auto& [program, exec] : cases) EXPECT_EQ(desktopExecValue(program), exec) << program;
}

class CapturedLog final : public LogSink {
public:
    void write(const LogRecord& r) override {
        std::lock_guard lock(mutex);
        lines.emplace_back(r.message);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST(XdgAutostart, PreferencesLaunchAtLoginOverTheAutostartEntry) {
    TempDir config;
    auto autostart = std::make_shared<XdgAutostart>(config.path(), "/usr/bin/tralune");
    Preferences& p = Preferences::install(
        std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()), autostart);
    p.setLaunchAtLogin(true);
    EXPECT_TRUE(p.launchAtLogin());
    EXPECT_TRUE(fs::exists(autostart->entryFile()));
    p.setLaunchAtLogin(false);
    EXPECT_FALSE(p.launchAtLogin());

    // A config folder that cannot hold the entry: the failure is logged and nothing changes.
    writeText(config.path() / "blocked", "a file, not a folder");
    auto blocked = std::make_shared<XdgAutostart>(config.path() / "blocked", "/usr/bin/tralune");
    Preferences& q = Preferences::install(
        std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()), blocked);
    auto log = std::make_shared<CapturedLog>();
    logging::addSink(log);
    q.setLaunchAtLogin(true);
    logging::removeSink(log);
    EXPECT_FALSE(q.launchAtLogin());
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_TRUE(log->lines[0].starts_with("Tralune: launch at login change failed: "))
        << log->lines[0];
}

}  // namespace
}  // namespace tralune::linux_desktop
