#include "platform/linux/ProcRunningApplications.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tralune::linux_desktop {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A variable of a NUL-separated environment block.
std::optional<std::string> environmentValue(const std::string& block, std::string_view name) {
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find('\0', start);
        if (end == std::string::npos) end = block.size();
        const std::string_view entry(block.data() + start, end - start);
        if (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
            entry[name.size()] == '=') {
            return std::string(entry.substr(name.size() + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string executableName(const fs::path& processDir) {
    std::error_code error;
    const fs::path exe = fs::read_symlink(processDir / "exe", error);
    if (!error && !exe.filename().empty()) {
        // A replaced binary reads "name (deleted)".
        std::string name = exe.filename().string();
        if (const auto cut = name.find(" (deleted)"); cut != std::string::npos) name.resize(cut);
        return name;
    }
    std::string comm = readFile(processDir / "comm").value_or("");
    while (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

ProcRunningApplications::Options ProcRunningApplications::environmentOptions() {
    Options options;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        options.dataDirs.emplace_back(dataHome);
    } else if (home && *home) {
        options.dataDirs.push_back(fs::path(home) / ".local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        if (!dir.empty()) options.dataDirs.emplace_back(dir);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            options.messagesLocale = value;
            break;
        }
    }
    return options;
}

std::optional<std::string> ProcRunningApplications::localizedName(std::string_view desktopFile,
                                                                  std::string_view locale) {
    // lang_COUNTRY.ENCODING@MODIFIER, with the encoding ignored.
    std::string lang(locale), country, modifier;
    if (const auto at = lang.find('@'); at != std::string::npos) {
        modifier = lang.substr(at + 1);
        lang.resize(at);
    }
    if (const auto dot = lang.find('.'); dot != std::string::npos) lang.resize(dot);
    if (const auto bar = lang.find('_'); bar != std::string::npos) {
        country = lang.substr(bar + 1);
        lang.resize(bar);
    }
    std::vector<std::string> keys;
    if (!lang.empty() && lang != "C" && lang != "POSIX") {
        if (!country.empty() && !modifier.empty())
            keys.push_back(lang + "_" + country + "@" + modifier);
        if (!country.empty()) keys.push_back(lang + "_" + country);
        if (!modifier.empty()) keys.push_back(lang + "@" + modifier);
        keys.push_back(lang);
    }

    std::vector<std::optional<std::string>> found(keys.size());
    std::optional<std::string> plain;
    bool inEntry = false;
    std::istringstream lines{std::string(desktopFile)};
    for (std::string line; std::getline(lines, line);) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        if (text[0] == '[') {
            inEntry = text == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const auto equals = text.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(std::string_view(text).substr(0, equals));
        const std::string value = trimmed(std::string_view(text).substr(equals + 1));
        if (key == "Name") {
            plain = value;
            continue;
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (key == "Name[" + keys[i] + "]") found[i] = value;
        }
    }
    for (const auto& name : found) {
        if (name && !name->empty()) return name;
    }
    return plain;
}

std::string ProcRunningApplications::desktopId(const fs::path& file) const {
    std::string id;
    for (const auto& dir : options_.dataDirs) {
        const fs::path applications = (dir / "applications").lexically_normal();
        const fs::path relative = file.lexically_normal().lexically_relative(applications);
        if (!relative.empty() && *relative.begin() != "..") {
            id = relative.generic_string();
            for (char& c : id) {
                if (c == '/') c = '-';
            }
            break;
        }
    }
    if (id.empty()) id = file.filename().string();
    constexpr std::string_view suffix = ".desktop";
    if (id.size() > suffix.size() && id.ends_with(suffix)) id.resize(id.size() - suffix.size());
    return id;
}

std::optional<fs::path> ProcRunningApplications::desktopFileFor(
    const std::string& executable) const {
    if (executable.empty() || executable.find('/') != std::string::npos) return std::nullopt;
    for (const auto& dir : options_.dataDirs) {
        const fs::path candidate = dir / "applications" / (executable + ".desktop");
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<RunningApplication> ProcRunningApplications::application(ProcessID pid) {
    if (pid <= 0) return std::nullopt;
    const fs::path processDir = options_.procRoot / std::to_string(pid);
    std::error_code error;
    if (!fs::is_directory(processDir, error)) return std::nullopt;

    RunningApplication app;
    app.pid = pid;
    const std::string executable = executableName(processDir);

    std::optional<fs::path> desktopFile;
    if (auto environ = readFile(processDir / "environ")) {
        if (auto launched = environmentValue(*environ, "GIO_LAUNCHED_DESKTOP_FILE");
            launched && !launched->empty() && fs::is_regular_file(*launched, error)) {
            desktopFile = fs::path(*launched);
        }
    }
    if (!desktopFile) desktopFile = desktopFileFor(executable);

    if (desktopFile) {
        app.bundleIdentifier = desktopId(*desktopFile);
        if (auto content = readFile(*desktopFile)) {
            app.localizedName = localizedName(*content, options_.messagesLocale);
        }
    } else if (!executable.empty()) {
        app.bundleIdentifier = executable;
    }
    if (!app.localizedName && !executable.empty()) app.localizedName = executable;
    return app;
}

ProcessID ProcRunningApplications::currentProcessID() {
    return static_cast<ProcessID>(::getpid());
}

}  // namespace tralune::linux_desktop
