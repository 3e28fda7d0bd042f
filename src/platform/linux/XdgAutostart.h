#pragma once

#include <filesystem>
#include <string>

#include "core/platform/LoginItems.h"

namespace tralune::linux_desktop {

// Start at login through an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/app.tralune.Tralune.desktop: registering writes it, unregistering
// removes it, and the status is whether an entry that the desktop would start is there (not Hidden,
// not switched off with X-GNOME-Autostart-enabled).
class XdgAutostart final : public LoginItemService {
public:
    // `configHome` is the XDG config directory; `executable` the program the entry starts.
    XdgAutostart(std::filesystem::path configHome, std::filesystem::path executable);
    // The current user's config directory and this process's own executable.
    static XdgAutostart forCurrentUser();

    bool isEnabled() const override;
    std::optional<std::string> registerMainApp() override;
    std::optional<std::string> unregisterMainApp() override;

    const std::filesystem::path& entryFile() const { return file_; }
    // The entry's text, with the executable quoted by the Desktop Entry rules.
    std::string entryText() const;

private:
    std::filesystem::path file_;
    std::filesystem::path executable_;
};

// The Exec value of one program path without arguments, quoted and escaped as desktop entries need.
std::string desktopExecValue(const std::string& program);

}  // namespace tralune::linux_desktop
