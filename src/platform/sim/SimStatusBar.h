#pragma once

#include <memory>
#include <vector>

#include "core/platform/StatusBar.h"
#include "core/shell/StatusMenu.h"

namespace tralune::sim {

// A status bar that records what its one item was asked to show; a test opens the menu and
// chooses items as a user would.
class SimStatusBar final : public StatusBar {
public:
    class Item final : public StatusItemSurface {
    public:
        Item(SimStatusBar& bar, StatusItemOwner& owner) : bar_(bar), owner_(owner) {}
        ~Item() override { bar_.item_ = nullptr; }
        void setLook(const MenuBarLook& look) override { bar_.looks_.push_back(look); }
        void menuContentChanged() override { ++bar_.menuChanges_; }
        bool isShown() const override { return bar_.hasHost_; }

        StatusItemOwner& owner() { return owner_; }

    private:
        SimStatusBar& bar_;
        StatusItemOwner& owner_;
    };

    // False: like a desktop with no status bar host.
    explicit SimStatusBar(bool hasHost = true) : hasHost_(hasHost) {}

    std::unique_ptr<StatusItemSurface> makeStatusItem(StatusItemOwner& owner) override {
        auto item = std::make_unique<Item>(*this, owner);
        item_ = item.get();
        return item;
    }

    // The item made last, while it exists.
    Item* item() const { return item_; }
    // Every look set, in order; the icon on screen is the last.
    const std::vector<MenuBarLook>& looks() const { return looks_; }
    int menuChanges() const { return menuChanges_; }

    // Opens the menu: the items it shows now.
    std::vector<StatusMenuItem> openMenu() const { return item_->owner().menuNeedsUpdate(); }
    // Chooses an item (found by title, in the menu or a submenu); false when there is none.
    bool choose(const std::string& title) const {
        const auto items = openMenu();
        if (const StatusMenuItem* found = find(items, title)) {
            item_->owner().perform(*found);
            return true;
        }
        return false;
    }

private:
    static const StatusMenuItem* find(const std::vector<StatusMenuItem>& items,
                                      const std::string& title) {
        for (const auto& item : items) {
            if (item.kind == StatusMenuItem::Kind::action && item.enabled && item.title == title)
                return &item;
            if (const StatusMenuItem* inner = find(item.submenu, title)) return inner;
        }
        return nullptr;
    }

    bool hasHost_;
    Item* item_ = nullptr;
    std::vector<MenuBarLook> looks_;
    int menuChanges_ = 0;
};

}  // namespace tralune::sim
