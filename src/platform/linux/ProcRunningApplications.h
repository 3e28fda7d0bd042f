#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/RunningApplications.h"

namespace tralune::linux_desktop {

// The applications behind process ids, read from /proc and the desktop files.
//
// The stable id is the desktop-file id when the process can be tied to one: the file named by
// GIO_LAUNCHED_DESKTOP_FILE in its environment (set by GLib launchers, docks and menus), else a
// desktop file named after its executable. Otherwise it is the executable's name. The name is
// that desktop file's Name for the locale of messages, else the executable's name.
class ProcRunningApplications final : public RunningApplications {
public:
    struct Options {
        std::filesystem::path procRoot = "/proc";
        // Where desktop files live (each holds an "applications" folder), most important first.
        std::vector<std::filesystem::path> dataDirs;
        // A POSIX locale name such as "de_DE.UTF-8"; empty or "C" for untranslated names.
        std::string messagesLocale;
    };
    // The XDG data directories and the locale of the environment.
    static Options environmentOptions();

    ProcRunningApplications() : ProcRunningApplications(environmentOptions()) {}
    explicit ProcRunningApplications(Options options) : options_(std::move(options)) {}

    std::optional<RunningApplication> application(ProcessID pid) override;
    ProcessID currentProcessID() override;

    // The desktop entry's Name chosen for a locale by the desktop-entry rules (lang_COUNTRY@MOD,
    // lang_COUNTRY, lang@MOD, lang, then the plain key); none without a Name.
    static std::optional<std::string> localizedName(std::string_view desktopFile,
                                                    std::string_view locale);
    // The id of a desktop file: its path below an "applications" folder with '/' as '-',
    // without ".desktop"; the file name alone when it lies elsewhere.
    std::string desktopId(const std::filesystem::path& file) const;

private:
    std::optional<std::filesystem::path> desktopFileFor(const std::string& executable) const;

    Options options_;
};

}  // namespace tralune::linux_desktop
