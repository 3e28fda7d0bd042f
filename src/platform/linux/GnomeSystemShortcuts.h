#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/SystemHotKeys.h"
#include "platform/linux/GnomeAccelerators.h"

namespace tralune::linux_desktop {

// The desktop's own keyboard shortcuts, read from GNOME's keybinding settings through the
// `gsettings` command: the window manager's, the shell's, mutter's and the media keys with the
// user's custom shortcuts. Every binding found is an enabled entry of the system list.
//
// As the system's preference domains it answers one value: the hot-key table with the current
// bindings of the GNOME features that match a nameable system feature (input sources, workspaces,
// overview, desktop, screenshots, zoom). Features without a GNOME counterpart are given no
// combination, so that they never name a binding. The fn key is invisible to the desktop: its
// use is not known.
//
// Without `gsettings` or GNOME's schemas the list is unreadable, which counts as no conflict.
class GnomeSystemShortcuts final : public SymbolicHotKeys, public SystemDefaults {
public:
    // Runs a command and returns its standard output, or none when it failed.
    using Runner = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;

    GnomeSystemShortcuts();
    explicit GnomeSystemShortcuts(Runner runner);

    std::optional<std::vector<SymbolicHotKey>> copySymbolicHotKeys() const override;
    std::optional<nlohmann::json> object(std::string_view suite,
                                         std::string_view key) const override;

    struct Binding {
        std::string schema;
        std::string key;
        Accelerator accelerator;
    };
    // Every binding, in schema order; none when no schema could be read.
    std::optional<std::vector<Binding>> bindings() const;

private:
    Runner runner_;
};

}  // namespace tralune::linux_desktop
