#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Processes.h"
#include "platform/linux/ProcRunningApplications.h"

namespace tralune {
namespace {

namespace fs = std::filesystem;
using linux_desktop::ProcRunningApplications;
using namespace std::string_literals;

constexpr const char* kEditor = R"([Desktop Entry]
Type=Application
Name=Text Editor
Name[de]=Texteditor
Name[pt_BR]=Editor de Texto
Name[sr@latin]=Uređivač teksta
Exec=gnome-text-editor %U

[Desktop Action new-window]
Name=New Window
Name[de]=Neues Fenster
)";

TEST(ProcRunningApplicationsTest, NameFollowsTheLocaleRules) {
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"de_DE.UTF-8", "Texteditor"}, {"pt_BR.UTF-8", "Editor de Texto"},
        {"pt_PT", "Text Editor"},      {"sr_RS@latin", "Uređivač teksta"},
        {"C.UTF-8", "Text Editor"},    {"", "Text Editor"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcRunningApplications::localizedName(kEditor, c.locale), c.expected)
            << c.locale;
    }
    EXPECT_EQ(ProcRunningApplications::localizedName("[Desktop Entry]\nType=Application\n", "de"),
              std::nullopt);
}

class ProcRunningApplicationsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing::makeTempDir("tralune-proc");
        fs::create_directories(root_ / "share/applications/org.example");
        write(root_ / "share/applications/org.example/Editor.desktop", kEditor);
        write(root_ / "share/applications/calc.desktop", "[Desktop Entry]\nName=Calculator\n");
        options_.procRoot = root_ / "proc";
        options_.dataDirs = {root_ / "share"};
        options_.messagesLocale = "de_DE.UTF-8";
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void process(int pid, const std::string& executable, const std::string& environ) {
        const fs::path dir = options_.procRoot / std::to_string(pid);
        fs::create_directories(dir);
        fs::create_symlink("/usr/bin/" + executable, dir / "exe");
        write(dir / "comm", executable.substr(0, 15) + "\n");
        write(dir / "environ", environ);
    }

    fs::path root_;
    ProcRunningApplications::Options options_;
};

TEST_F(ProcRunningApplicationsFilesTest, IdentifiesApplicationsByDesktopFileElseExecutable) {
    const std::string launched = (root_ / "share/applications/org.example/Editor.desktop").string();
    process(10, "gnome-text-editor",
            "HOME=/home/u\0GIO_LAUNCHED_DESKTOP_FILE="s + launched + "\0LANG=C\0"s);
    process(11, "calc", "");
    process(12, "some-daemon-with-a-long-name", "PATH=/bin\0"s);
    ProcRunningApplications apps(options_);

    const struct {
        ProcessID pid;
        const char* id;
        const char* name;
    } cases[] = {
        {10, "org.example-Editor", "Texteditor"},
        {11, "calc", "Calculator"},
        {12, "some-daemon-with-a-long-name", "some-daemon-with-a-long-name"},
    };
    for (const auto& c : cases) {
        const auto app = apps.application(c.pid);
        ASSERT_TRUE(app) << c.pid;
        EXPECT_EQ(app->pid, c.pid);
        EXPECT_EQ(app->bundleIdentifier, c.id);
        EXPECT_EQ(app->localizedName, c.name);
    }
    EXPECT_FALSE(apps.application(13));
    EXPECT_FALSE(apps.application(0));
    EXPECT_FALSE(apps.application(-1));
}

TEST_F(ProcRunningApplicationsFilesTest, DesktopFileOutsideTheDataDirectoriesIsKnownByItsFileName) {
    write(root_ / "elsewhere/tool.desktop", "[Desktop Entry]\nName=Tool\n");
    process(20, "tool-bin",
            "GIO_LAUNCHED_DESKTOP_FILE=" + (root_ / "elsewhere/tool.desktop").string());
    // A launcher's variable pointing at a deleted file is ignored.
    process(21, "calc", "GIO_LAUNCHED_DESKTOP_FILE=/nonexistent/x.desktop");
    ProcRunningApplications apps(options_);
    EXPECT_EQ(apps.application(20)->bundleIdentifier, "tool");
    EXPECT_EQ(apps.application(20)->localizedName, "Tool");
    EXPECT_EQ(apps.application(21)->bundleIdentifier, "calc");
}

TEST(ProcRunningApplicationsRealTest, KnowsThisProcess) {
    ProcRunningApplications apps({.procRoot = "/proc", .dataDirs = {}, .messagesLocale = "C"});
    EXPECT_EQ(apps.currentProcessID(), getpid());
    const auto self = apps.application(getpid());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->bundleIdentifier, "linux_tests");
    EXPECT_EQ(self->localizedName, "linux_tests");
}

}  // namespace
}  // namespace tralune
