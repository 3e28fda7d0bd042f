#include <gtest/gtest.h>

#include <thread>

#include "ShellHarness.h"
#include "core/shell/StatusItemController.h"

namespace tralune::testing {
namespace {

using Kind = MenuBarLook::Kind;

class StatusItem : public ShellHarness {
protected:
    StatusItemController& makeItem() {
        make();
        item = std::make_unique<StatusItemController>(*controller,
                                                      StatusItemController::Environment{
                                                          .main = main,
                                                          .preferences = *prefs,
                                                          .pasteboard = pasteboard,
                                                          .statusBar = bar,
                                                          .updates = updates,
                                                          .terminate = [this] { ++quits; },
                                                      });
        return *item;
    }
    // The top-level titles of the menu as it opens now.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& i : bar.openMenu()) {
            out.push_back(i.kind == StatusMenuItem::Kind::separator ? "-" : i.title);
        }
        return out;
    }
    std::vector<StatusMenuItem> recentItems() const {
        for (const auto& i : bar.openMenu()) {
            if (i.kind == StatusMenuItem::Kind::submenu) return i.submenu;
        }
        return {};
    }
    void translate(int line, const std::string& translation) {
        input.setPointer(onParagraph(line));
        controller->holdStarted(onParagraph(line));
        main.runUntilIdle();
        stream({translation});
        controller->dismissPopup("dismissed");
        main.advance(seconds(1));
    }

    // Destroyed before the controller.
    std::unique_ptr<StatusItemController> item;

    void TearDown() override { item.reset(); }
};

TEST_F(StatusItem, IconFollowsEnabledPermissionAndUpdatesWithTheirDescriptions) {
    auto& status = makeItem();
    ASSERT_EQ(bar.looks().size(), 1u);
    EXPECT_EQ(icon(), (MenuBarLook{Kind::active, false, "Tralune"}));

    prefs->isEnabled = false;
    EXPECT_EQ(bar.looks().size(), 1u);  // redrawn on the main queue, not inside the change
    main.runUntilIdle();
    EXPECT_EQ(icon(), (MenuBarLook{Kind::paused, false, "Tralune is paused"}));

    updates.unseen = "2.0";
    updates.changed.emit();
    main.runUntilIdle();
    EXPECT_EQ(icon(), (MenuBarLook{Kind::paused, true, "Tralune is paused"}));

    // The missing permission wins over everything and carries no badge.
    status.setNeedsPermission(true);
    status.updateIcon();
    EXPECT_EQ(icon(), (MenuBarLook{Kind::needsPermission, false,
                                   "Tralune needs Accessibility permission"}));
    EXPECT_EQ(titles().front(), "Tralune needs Accessibility permission › Fix");
}

TEST_F(StatusItem, PausingFromTheMenuClosesThePopupAndEnablingRestoresTheIcon) {
    makeItem();
    input.setPointer(onParagraph(1));
    controller->holdStarted(onParagraph(1));
    main.runUntilIdle();
    ASSERT_TRUE(controller->popup().isVisible());

    ASSERT_TRUE(bar.choose("Enable Tralune"));
    EXPECT_FALSE(prefs->isEnabled());
    EXPECT_FALSE(controller->hasSession());
    main.runUntilIdle();
    EXPECT_EQ(icon().kind, Kind::paused);
    EXPECT_FALSE(bar.openMenu().front().checked);

    ASSERT_TRUE(bar.choose("Enable Tralune"));
    main.runUntilIdle();
    EXPECT_TRUE(prefs->isEnabled());
    EXPECT_EQ(icon().kind, Kind::active);
    EXPECT_TRUE(bar.openMenu().front().checked);
}

TEST_F(StatusItem, RecentTranslationsComeFromTheControllerAndCopyInFull) {
    makeItem();
    ASSERT_EQ(recentItems().size(), 1u);
    EXPECT_EQ(recentItems()[0].title, "No Translations Yet");
    EXPECT_FALSE(recentItems()[0].enabled);

    const int changes = bar.menuChanges();
    const std::string long100(100, 'x');
    translate(1, long100);
    translate(2, "\n\nShort one");
    EXPECT_EQ(bar.menuChanges(), changes + 2);  // told at each recorded translation

    const auto recent = recentItems();
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].title, "Short one");  // newest first, first non-empty line
    EXPECT_EQ(recent[1].title, std::string(41, 'x') + "…");
    EXPECT_EQ(recent[1].toolTip,
              "Click to copy the translation\n\nBonjour le monde, ceci est un paragraphe.");

    ASSERT_TRUE(bar.choose(std::string(41, 'x') + "…"));
    EXPECT_EQ(pasteboard.string(), long100);
    EXPECT_EQ(pasteboard.clearCount(), 1);
}

TEST_F(StatusItem, UpdateItemsRunTheUpdaterActions) {
    makeItem();
    updates.pendingUpdate = PendingUpdate{"2.1", true};
    updates.changed.emit();
    main.runUntilIdle();
    EXPECT_TRUE(icon().badged);
    const auto menu = titles();
    EXPECT_EQ(menu.front(), "Reopen to Update to 2.1");
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "Check for Updates…"), 0);
    ASSERT_TRUE(bar.choose("Reopen to Update to 2.1"));
    EXPECT_EQ(updates.installs, 1);

    updates.pendingUpdate = PendingUpdate{"2.1", false};
    updates.unseen = "2.0";
    ASSERT_TRUE(bar.choose("Tralune 2.1 Is Available…"));
    ASSERT_TRUE(bar.choose("See What’s New in 2.0"));
    updates.pendingUpdate.reset();
    ASSERT_TRUE(bar.choose("Check for Updates…"));
    EXPECT_EQ(updates.checks, 2);
    EXPECT_EQ(updates.releaseNotes, 1);

    ASSERT_TRUE(bar.choose("Quit Tralune"));
    EXPECT_EQ(quits, 1);
}

TEST_F(StatusItem, AnUpdaterChangeFromAnotherThreadRedrawsOnTheMainQueue) {
    makeItem();
    updates.unseen = "3.0";
    std::thread([&] { updates.changed.emit(); }).join();
    EXPECT_FALSE(icon().badged);
    main.runUntilIdle();
    EXPECT_TRUE(icon().badged);

    // Gone before the posted redraw runs: nothing happens.
    updates.unseen.reset();
    updates.changed.emit();
    const auto looks = bar.looks().size();
    item.reset();
    main.runUntilIdle();
    EXPECT_EQ(bar.looks().size(), looks);
}

}  // namespace
}  // namespace tralune::testing
