#include "platform/linux/LinuxSystemSurfaces.h"

namespace tralune::linux_desktop {

const std::set<std::string, std::less<>>& linuxSystemSurfaces() {
    static const std::set<std::string, std::less<>> table{
        // Desktop shells and their desktops
        "gnome-shell",
        "org.gnome.Shell",
        "plasmashell",
        "org.kde.plasmashell",
        "cinnamon",
        "xfdesktop",
        "pcmanfm-desktop",
        "nemo-desktop",
        "gnome-flashback",
        "budgie-desktop",
        // Panels, bars and docks
        "xfce4-panel",
        "mate-panel",
        "lxpanel",
        "lxqt-panel",
        "budgie-panel",
        "tint2",
        "polybar",
        "lemonbar",
        "plank",
        "cairo-dock",
        "docky",
        "latte-dock",
        "org.kde.latte-dock",
        "xfce4-whiskermenu-plugin",
        // Launchers
        "krunner",
        "org.kde.krunner",
        "ulauncher",
        "rofi",
        "dmenu",
        "albert",
        // Notification daemons
        "dunst",
        "notify-osd",
        "xfce4-notifyd",
        "mate-notification-daemon",
        "notification-daemon",
        "lxqt-notificationd",
        "deadd-notification-center",
        // Screenshot tools
        "flameshot",
        "org.flameshot.Flameshot",
        "gnome-screenshot",
        "org.gnome.Screenshot",
        "spectacle",
        "org.kde.spectacle",
        "xfce4-screenshooter",
        "ksnip",
        "org.ksnip.ksnip",
        "shutter",
        "maim",
        "scrot",
    };
    return table;
}

}  // namespace tralune::linux_desktop
