#include "platform/linux/XdgAutostart.h"

#include <sstream>
#include <string_view>

#include "core/persistence/AppPaths.h"
#include "core/persistence/AtomicFile.h"
#include "core/runtime/Log.h"

namespace tralune::linux_desktop {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string desktopExecValue(const std::string& program) {
    // Inside double quotes, ", `, $ and \ take a backslash; % is always doubled. The whole value
    // is then a string value, in which every backslash is itself escaped.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

XdgAutostart::XdgAutostart(std::filesystem::path configHome, std::filesystem::path executable)
    : file_(std::move(configHome) / "autostart" / (std::string(kApplicationId) + ".desktop")),
      executable_(std::move(executable)) {}

XdgAutostart XdgAutostart::forCurrentUser() {
    std::error_code ec;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) executable = "tralune";
    return XdgAutostart(AppPaths::fromProcessEnvironment().configDirectory.parent_path(),
                        executable);
}

std::string XdgAutostart::entryText() const {
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=Tralune\n"
         << "Comment=Translate the paragraph under the pointer\n"
         << "Exec=" << desktopExecValue(executable_.string()) << "\n"
         << "Icon=" << kApplicationId << "\n"
         << "Terminal=false\n"
         << "X-GNOME-Autostart-enabled=true\n";
    return text.str();
}

bool XdgAutostart::isEnabled() const {
    const FileRead read = readWholeFile(file_);
    if (read.status != FileRead::Status::ok) return false;
    std::istringstream lines(read.contents);
    bool inEntry = false;
    bool sawEntry = false;
    for (std::string raw; std::getline(lines, raw);) {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            sawEntry = sawEntry || inEntry;
            continue;
        }
        if (!inEntry) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "Hidden" && value == "true") return false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") return false;
    }
    return sawEntry;
}

std::optional<std::string> XdgAutostart::registerMainApp() {
    std::string error;
    if (writeFileAtomically(file_, entryText(), &error)) return std::nullopt;
    return error.empty() ? "could not write " + file_.string() : error;
}

std::optional<std::string> XdgAutostart::unregisterMainApp() {
    std::error_code ec;
    std::filesystem::remove(file_, ec);  // a missing entry is already unregistered
    if (ec) return "could not remove " + file_.string() + ": " + ec.message();
    return std::nullopt;
}

}  // namespace tralune::linux_desktop
