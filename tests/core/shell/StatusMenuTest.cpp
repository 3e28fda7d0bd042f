#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/StatusMenu.h"

namespace tralune {
namespace {

using Item = StatusMenuItem;
using Action = Item::Action;

// The menu as "title|action" lines, separators as "-", submenus with their items indented.
std::vector<std::string> outline(const std::vector<Item>& items, const std::string& indent = "") {
    std::vector<std::string> lines;
    for (const auto& item : items) {
        if (item.kind == Item::Kind::separator) {
            lines.push_back(indent + "-");
            continue;
        }
        lines.push_back(indent + item.title + (item.key.empty() ? "" : " ⌘" + item.key) +
                        (item.checked ? " ✓" : "") + (item.enabled ? "" : " (off)"));
        for (auto& line : outline(item.submenu, indent + "  ")) lines.push_back(line);
    }
    return lines;
}

TEST(StatusMenu, ListsEveryItemInOrderForAFreshStart) {
    StatusState state;
    state.updaterEnabled = true;
    EXPECT_EQ(outline(statusMenuItems(state)),
              (std::vector<std::string>{
                  "Enable Tralune ✓", "-", "Recent Translations", "  No Translations Yet (off)",
                  "History… ⌘y", "Settings… ⌘,", "Check for Updates…", "-", "Quit Tralune ⌘q"}));
}

TEST(StatusMenu, PermissionAndUpdateItemsComeFirst) {
    StatusState state;
    state.needsPermission = true;
    state.isEnabled = false;
    state.updaterEnabled = true;
    state.pending = PendingUpdate{"2.1", true};
    state.unseenRelease = "2.0";
    const auto items = statusMenuItems(state);
    EXPECT_EQ(
        outline(items),
        (std::vector<std::string>{
            "Tralune needs Accessibility permission › Fix", "-", "Reopen to Update to 2.1",
            "See What’s New in 2.0", "-", "Enable Tralune", "-", "Recent Translations",
            "  No Translations Yet (off)", "History… ⌘y", "Settings… ⌘,", "-", "Quit Tralune ⌘q"}));
    EXPECT_EQ(items[0].action, Action::fixPermission);
    EXPECT_EQ(items[0].image, Item::Image::warning);
    EXPECT_EQ(items[2].action, Action::installUpdate);
    EXPECT_EQ(items[2].image, Item::Image::download);
    EXPECT_EQ(items[3].action, Action::showReleaseNotes);
    EXPECT_EQ(items[3].image, Item::Image::sparkles);

    state.pending = PendingUpdate{"2.1", false};
    state.unseenRelease.reset();
    const auto available = statusMenuItems(state);
    EXPECT_EQ(available[2].title, "Tralune 2.1 Is Available…");
    EXPECT_EQ(available[2].action, Action::checkForUpdates);
    EXPECT_EQ(available[3].kind, Item::Kind::separator);
}

TEST(StatusMenu, RecentTranslationsAreCutAndCopyTheWholeText) {
    StatusState state;
    const std::string hundred(100, 'a');
    const std::string source(250, 's');
    state.recent = {{source, hundred}, {"x", "\n\nSecond line first\nthird"}};
    for (int i = 0; i < 5; ++i) state.recent.push_back({"s", "t" + std::to_string(i)});
    const auto items = statusMenuItems(state);
    const Item& recent = items[2];
    ASSERT_EQ(recent.kind, Item::Kind::submenu);
    ASSERT_EQ(recent.submenu.size(), kRecentInMenu);
    EXPECT_EQ(recent.submenu[0].title, std::string(41, 'a') + "…");
    EXPECT_EQ(recent.submenu[0].payload, hundred);
    EXPECT_EQ(recent.submenu[0].action, Action::copyRecent);
    EXPECT_EQ(recent.submenu[0].toolTip,
              "Click to copy the translation\n\n" + std::string(199, 's') + "…");
    EXPECT_EQ(recent.submenu[1].title, "Second line first");
}

TEST(StatusMenu, TitlesAndToolTipsCutOnlyBeyondTheirLimits) {
    struct Case {
        std::string text;
        std::string title;
    };
    const std::vector<Case> cases = {
        {std::string(42, 'b'), std::string(42, 'b')},
        {std::string(43, 'b'), std::string(41, 'b') + "…"},
        // Characters as the user sees them: each flag is one.
        {std::string(42, 'c') + "🇫🇷", std::string(41, 'c') + "…"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(recentTitle(c.text), c.title) << c.text;
    EXPECT_EQ(recentToolTip(std::string(200, 'z')),
              "Click to copy the translation\n\n" + std::string(200, 'z'));
}

TEST(MenuBarLook, FollowsPermissionEnabledAndUpdates) {
    struct Case {
        bool needsPermission, enabled, pending, unseen;
        MenuBarLook look;
    };
    using Kind = MenuBarLook::Kind;
    const std::string missing = "Tralune needs Accessibility permission";
    const std::vector<Case> cases = {
        {false, true, false, false, {Kind::active, false, "Tralune"}},
        {false, false, false, false, {Kind::paused, false, "Tralune is paused"}},
        {false, true, true, false, {Kind::active, true, "Tralune"}},
        {false, false, false, true, {Kind::paused, true, "Tralune is paused"}},
        {true, false, true, true, {Kind::needsPermission, false, missing}},
    };
    for (const auto& c : cases) {
        StatusState state;
        state.needsPermission = c.needsPermission;
        state.isEnabled = c.enabled;
        if (c.pending) state.pending = PendingUpdate{"3", false};
        if (c.unseen) state.unseenRelease = "3";
        EXPECT_EQ(menuBarLook(state), c.look);
    }
}

}  // namespace
}  // namespace tralune
