#include "core/shell/StatusMenu.h"

#include "core/runtime/TextLines.h"
#include "core/runtime/TextUtil.h"
#include "core/runtime/Texts.h"

namespace tralune {

namespace {
using Item = StatusMenuItem;

std::string cut(std::string_view text, std::size_t keep, std::size_t longerThan) {
    if (graphemeCount(text) <= longerThan) return std::string(text);
    return std::string(graphemePrefix(text, keep)) + "…";
}

Item action(std::string title, Item::Action action, std::string key = {}) {
    Item item;
    item.title = std::move(title);
    item.action = action;
    item.key = std::move(key);
    return item;
}

Item separator() {
    Item item;
    item.kind = Item::Kind::separator;
    return item;
}

void addUpdateItems(const StatusState& state, std::vector<Item>& items) {
    bool added = false;
    if (state.pending) {
        Item item =
            state.pending->readyToInstall
                ? action(localizedFormat("Reopen to Update to %1", {state.pending->version}),
                         Item::Action::installUpdate)
                : action(localizedFormat("Tralune %1 Is Available…", {state.pending->version}),
                         Item::Action::checkForUpdates);
        item.image = Item::Image::download;
        items.push_back(std::move(item));
        added = true;
    }
    if (state.unseenRelease) {
        Item item = action(localizedFormat("See What’s New in %1", {*state.unseenRelease}),
                           Item::Action::showReleaseNotes);
        item.image = Item::Image::sparkles;
        items.push_back(std::move(item));
        added = true;
    }
    if (added) items.push_back(separator());
}
}  // namespace

MenuBarLook menuBarLook(const StatusState& state) {
    if (state.needsPermission) {
        return {MenuBarLook::Kind::needsPermission, false,
                localized("Tralune needs Accessibility permission")};
    }
    const bool badged = state.pending.has_value() || state.unseenRelease.has_value();
    if (state.isEnabled) return {MenuBarLook::Kind::active, badged, "Tralune"};
    return {MenuBarLook::Kind::paused, badged, localized("Tralune is paused")};
}

std::string recentTitle(std::string_view translation) {
    return cut(firstLine(translation), 41, 42);
}

std::string recentToolTip(std::string_view source) {
    return localizedFormat("Click to copy the translation\n\n%1", {cut(source, 199, 200)});
}

std::vector<StatusMenuItem> statusMenuItems(const StatusState& state) {
    std::vector<Item> items;
    if (state.needsPermission) {
        Item fix = action(localized("Tralune needs Accessibility permission › Fix"),
                          Item::Action::fixPermission);
        fix.image = Item::Image::warning;
        items.push_back(std::move(fix));
        items.push_back(separator());
    }
    addUpdateItems(state, items);

    Item enable = action(localized("Enable Tralune"), Item::Action::toggleEnabled);
    enable.checked = state.isEnabled;
    items.push_back(std::move(enable));
    items.push_back(separator());

    Item recent = action(localized("Recent Translations"), Item::Action::none);
    recent.kind = Item::Kind::submenu;
    for (std::size_t i = 0; i < state.recent.size() && i < kRecentInMenu; ++i) {
        const RecentTranslation& record = state.recent[i];
        Item copy = action(recentTitle(record.translation), Item::Action::copyRecent);
        copy.payload = record.translation;
        copy.toolTip = recentToolTip(record.source);
        recent.submenu.push_back(std::move(copy));
    }
    if (recent.submenu.empty()) {
        Item none = action(localized("No Translations Yet"), Item::Action::none);
        none.enabled = false;
        recent.submenu.push_back(std::move(none));
    }
    items.push_back(std::move(recent));

    items.push_back(action(localized("History…"), Item::Action::showHistory, "y"));
    items.push_back(action(localized("Settings…"), Item::Action::showSettings, ","));
    if (state.updaterEnabled && !state.pending) {
        items.push_back(action(localized("Check for Updates…"), Item::Action::checkForUpdates));
    }
    items.push_back(separator());
    items.push_back(action(localized("Quit Tralune"), Item::Action::quit, "q"));
    return items;
}

}  // namespace tralune
