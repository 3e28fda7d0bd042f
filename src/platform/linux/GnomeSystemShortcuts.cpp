#include "platform/linux/GnomeSystemShortcuts.h"

#include <array>
#include <cctype>
#include <sstream>

#include "core/input/KeyCodes.h"
#include "core/input/SystemShortcuts.h"
#include "platform/linux/ProcessOutput.h"

namespace tralune::linux_desktop {

namespace {

constexpr std::string_view kMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";

constexpr std::array<std::string_view, 5> kSchemas{
    "org.gnome.desktop.wm.keybindings",
    "org.gnome.shell.keybindings",
    "org.gnome.mutter.keybindings",
    "org.gnome.mutter.wayland.keybindings",
    kMediaKeys,
};

// Nameable system features and the GNOME setting that does the same thing.
struct Counterpart {
    int id;
    std::string_view schema;
    std::string_view key;
};
constexpr std::array<Counterpart, 9> kCounterparts{{
    {28, "org.gnome.shell.keybindings", "screenshot"},
    {184, "org.gnome.shell.keybindings", "show-screenshot-ui"},
    {60, "org.gnome.desktop.wm.keybindings", "switch-input-source-backward"},
    {61, "org.gnome.desktop.wm.keybindings", "switch-input-source"},
    {32, "org.gnome.shell.keybindings", "toggle-overview"},
    {79, "org.gnome.desktop.wm.keybindings", "switch-to-workspace-left"},
    {81, "org.gnome.desktop.wm.keybindings", "switch-to-workspace-right"},
    {36, "org.gnome.desktop.wm.keybindings", "show-desktop"},
    {15, "org.gnome.settings-daemon.plugins.media-keys", "magnifier"},
}};

// Every nameable feature's id; those without a counterpart get no combination at all.
constexpr std::array<int, 22> kKnownIds{28, 29, 30, 31, 184, 64, 65, 60, 61, 32, 33,
                                        79, 81, 36, 52, 98,  7,  8,  9,  10, 11, 15};

std::int64_t eventFlagMasks(std::int64_t classic) {
    std::int64_t masks = 0;
    if (classic & classicmodifiers::shift) masks |= static_cast<std::int64_t>(eventflags::shift);
    if (classic & classicmodifiers::control)
        masks |= static_cast<std::int64_t>(eventflags::control);
    if (classic & classicmodifiers::option) masks |= static_cast<std::int64_t>(eventflags::option);
    if (classic & classicmodifiers::command)
        masks |= static_cast<std::int64_t>(eventflags::command);
    return masks;
}

void addBindings(std::vector<GnomeSystemShortcuts::Binding>& out, const std::string& schema,
                 const std::string& key, const std::string& value) {
    const auto strings = parseStringValues(value);
    if (!strings) return;
    for (const auto& text : *strings) {
        if (auto accelerator = parseAccelerator(text)) out.push_back({schema, key, *accelerator});
    }
}

bool isSettingsPath(const std::string& path) {
    if (path.size() < 2 || path.front() != '/' || path.back() != '/') return false;
    for (char c : path) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' ||
                             c == '_' || c == '.';
        if (!allowed) return false;
    }
    return path.find("//") == std::string::npos;
}

}  // namespace

GnomeSystemShortcuts::GnomeSystemShortcuts()
    : GnomeSystemShortcuts(
          [](const std::vector<std::string>& argv) { return processOutput(argv); }) {}

GnomeSystemShortcuts::GnomeSystemShortcuts(Runner runner) : runner_(std::move(runner)) {}

std::optional<std::vector<GnomeSystemShortcuts::Binding>> GnomeSystemShortcuts::bindings() const {
    std::vector<Binding> found;
    bool readAny = false;
    bool hasMediaKeys = false;
    for (std::string_view schema : kSchemas) {
        const auto output = runner_({"gsettings", "list-recursively", std::string(schema)});
        if (!output) continue;
        readAny = true;
        hasMediaKeys = hasMediaKeys || schema == kMediaKeys;
        std::istringstream lines(*output);
        for (std::string line; std::getline(lines, line);) {
            if (auto setting = parseSettingLine(line); setting && setting->schema == schema) {
                addBindings(found, setting->schema, setting->key, setting->value);
            }
        }
    }
    if (!readAny) return std::nullopt;
    if (!hasMediaKeys) return found;

    // The user's own shortcuts live at relocatable paths listed by the media keys.
    const auto paths = runner_({"gsettings", "get", std::string(kMediaKeys), "custom-keybindings"});
    const auto list = paths ? parseStringValues(*paths) : std::nullopt;
    for (const auto& path : list.value_or(std::vector<std::string>{})) {
        if (!isSettingsPath(path)) continue;
        const std::string schema = std::string(kMediaKeys) + ".custom-keybinding:" + path;
        if (auto binding = runner_({"gsettings", "get", schema, "binding"}))
            addBindings(found, schema, "binding", *binding);
    }
    return found;
}

std::optional<std::vector<SymbolicHotKey>> GnomeSystemShortcuts::copySymbolicHotKeys() const {
    const auto all = bindings();
    if (!all) return std::nullopt;
    std::vector<SymbolicHotKey> entries;
    for (const Binding& b : *all)
        entries.push_back({b.accelerator.keyCode, b.accelerator.classicModifiers, true});
    return entries;
}

std::optional<nlohmann::json> GnomeSystemShortcuts::object(std::string_view suite,
                                                           std::string_view key) const {
    if (suite != SystemShortcuts::kHotKeysSuite || key != SystemShortcuts::kHotKeysKey)
        return std::nullopt;
    const auto all = bindings();
    if (!all) return std::nullopt;
    nlohmann::json table = nlohmann::json::object();
    for (int id : kKnownIds) {
        nlohmann::json parameters = {65535, -1, 0};  // no combination
        for (const Counterpart& c : kCounterparts) {
            if (c.id != id) continue;
            for (const Binding& b : *all) {
                if (b.schema == c.schema && b.key == c.key) {
                    parameters = {65535, b.accelerator.keyCode,
                                  eventFlagMasks(b.accelerator.classicModifiers)};
                    break;
                }
            }
        }
        table[std::to_string(id)] = {{"enabled", true},
                                     {"value", {{"parameters", parameters}, {"type", "standard"}}}};
    }
    return table;
}

}  // namespace tralune::linux_desktop
