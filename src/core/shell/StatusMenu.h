#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tralune {

// One of the last translations the status menu offers to copy.
struct RecentTranslation {
    std::string source;
    std::string translation;
    bool operator==(const RecentTranslation&) const = default;
};

// An update the updater holds: downloaded and ready to install, or only known to exist.
struct PendingUpdate {
    std::string version;
    bool readyToInstall = false;
    bool operator==(const PendingUpdate&) const = default;
};

// Everything the status item's icon and menu are drawn from, read when they are drawn.
struct StatusState {
    bool needsPermission = false;
    bool isEnabled = true;
    std::vector<RecentTranslation> recent;  // newest first
    bool updaterEnabled = false;
    std::optional<PendingUpdate> pending;
    std::optional<std::string> unseenRelease;  // a version
};

// Which icon the status item shows, with its description (also the tooltip).
struct MenuBarLook {
    enum class Kind { needsPermission, active, paused };
    Kind kind = Kind::active;
    bool badged = false;
    std::string description;
    bool operator==(const MenuBarLook&) const = default;
};

// The missing permission wins over everything and carries no badge.
MenuBarLook menuBarLook(const StatusState& state);

struct StatusMenuItem {
    enum class Kind { action, separator, submenu };
    enum class Action {
        none,
        fixPermission,
        toggleEnabled,
        copyRecent,
        showHistory,
        showSettings,
        checkForUpdates,
        installUpdate,
        showReleaseNotes,
        quit,
    };
    enum class Image { none, warning, download, sparkles };

    Kind kind = Kind::action;
    std::string title;
    Action action = Action::none;
    std::string key;  // with Command; empty for none
    bool checked = false;
    bool enabled = true;
    Image image = Image::none;
    std::string payload;  // what `copyRecent` copies
    std::string toolTip;
    std::vector<StatusMenuItem> submenu;

    bool operator==(const StatusMenuItem&) const = default;
};

// The status menu, in order, rebuilt each time it opens.
std::vector<StatusMenuItem> statusMenuItems(const StatusState& state);

// A recent translation's title: its first non-empty line, cut to 41 characters and "…" when
// longer than 42.
std::string recentTitle(std::string_view translation);
// "Click to copy the translation", a blank line, and the source cut to 199 characters and "…"
// when longer than 200.
std::string recentToolTip(std::string_view source);

// The submenu shows at most this many.
inline constexpr std::size_t kRecentInMenu = 5;

}  // namespace tralune
