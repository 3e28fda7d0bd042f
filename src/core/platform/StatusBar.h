#pragma once

#include <memory>
#include <vector>

namespace tralune {

struct MenuBarLook;
struct StatusMenuItem;

// What a status item's surface asks of its owner when the user opens and uses its menu.
class StatusItemOwner {
public:
    virtual ~StatusItemOwner() = default;
    // The menu as it should open now.
    virtual std::vector<StatusMenuItem> menuNeedsUpdate() const = 0;
    // Runs the action of the chosen item.
    virtual void perform(const StatusMenuItem& item) = 0;
};

// Port: the application's item in the system status bar (menu bar, tray) as the desktop shows
// it. It draws the look it is given and, when the user opens its menu, builds the menu from the
// owner's items and reports the chosen one back.
class StatusItemSurface {
public:
    virtual ~StatusItemSurface() = default;
    // The icon and its tooltip (the look's description).
    virtual void setLook(const MenuBarLook& look) = 0;
    // What the menu shows has changed; a surface that cannot rebuild its menu as it opens
    // rebuilds it now.
    virtual void menuContentChanged() = 0;
    // Whether the desktop shows the item at all (false without a status bar host).
    virtual bool isShown() const = 0;
};

// Port: makes the status item. The owner outlives its surface.
class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual std::unique_ptr<StatusItemSurface> makeStatusItem(StatusItemOwner& owner) = 0;
};

// A desktop without a status bar: the item is never shown.
class UnavailableStatusBar final : public StatusBar {
public:
    std::unique_ptr<StatusItemSurface> makeStatusItem(StatusItemOwner&) override {
        return std::make_unique<Hidden>();
    }

private:
    class Hidden final : public StatusItemSurface {
    public:
        void setLook(const MenuBarLook&) override {}
        void menuContentChanged() override {}
        bool isShown() const override { return false; }
    };
};

}  // namespace tralune
