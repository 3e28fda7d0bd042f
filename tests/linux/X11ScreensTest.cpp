#include "X11Fixture.h"
#include "platform/linux/X11Screens.h"
#include "platform/linux/XkbKeyboardLayout.h"

#include <X11/extensions/Xrandr.h>

namespace tralune {
namespace {

using linux_desktop::X11Screens;

class X11ScreensTest : public testing::X11Fixture {
protected:
    X11ScreensTest() : X11Fixture("1600x900x24") {}

    // Replaces the server's monitors with these (root pixels), the first one primary and
    // holding the screen's output, so that the output's own monitor gives way.
    void setMonitors(const std::vector<std::pair<const char*, Rect>>& monitors) {
        XRRScreenResources* resources = XRRGetScreenResources(display_, root());
        ASSERT_TRUE(resources && resources->noutput > 0);
        const RROutput output = resources->outputs[0];
        XRRFreeScreenResources(resources);
        bool first = true;
        for (const auto& [name, r] : monitors) {
            XRRMonitorInfo* m = XRRAllocateMonitor(display_, first ? 1 : 0);
            if (first) m->outputs[0] = output;
            m->name = atom(name);
            m->primary = first;
            m->x = static_cast<int>(r.minX());
            m->y = static_cast<int>(r.minY());
            m->width = static_cast<int>(r.width());
            m->height = static_cast<int>(r.height());
            m->mwidth = m->width / 4;
            m->mheight = m->height / 4;
            XRRSetMonitor(display_, root(), m);
            XRRFreeMonitors(m);
            first = false;
        }
        XSync(display_, False);
    }
};

TEST_F(X11ScreensTest, WholeScreenWithoutWorkArea) {
    const auto screens = X11Screens(*connection_).screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1600, 900));
    EXPECT_EQ(screens[0].visibleFrame, screens[0].frame);
    EXPECT_EQ(screens[0].backingScale, 1);
    EXPECT_TRUE(screens[0].displayNumber);
}

TEST_F(X11ScreensTest, MonitorsAndWorkAreaBecomeBottomLeftGlobal) {
    // The primary monitor is not at the root's origin; a second one sits to its right, lower.
    setMonitors(
        {{"PRIMARY-TEST", Rect(100, 0, 1000, 600)}, {"SIDE-TEST", Rect(1100, 200, 500, 400)}});
    // A top panel of 30 pixels on desktop 1, the current one.
    setLongs(root(), "_NET_WORKAREA", XA_CARDINAL, {0, 0, 1600, 900, 0, 30, 1600, 870});
    setLongs(root(), "_NET_CURRENT_DESKTOP", XA_CARDINAL, {1});

    const X11Screens screens(*connection_);
    const auto all = screens.screens();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].frame, Rect(0, 0, 1000, 600));
    EXPECT_EQ(all[0].visibleFrame, Rect(0, 0, 1000, 570));
    EXPECT_EQ(all[0].displayNumber, atom("PRIMARY-TEST"));
    // Its top edge is 200 pixels below the primary's: 600 − 200 − 400 = 0.
    EXPECT_EQ(all[1].frame, Rect(1000, 0, 500, 400));
    EXPECT_EQ(all[1].visibleFrame, all[1].frame);
    EXPECT_EQ(screens.mainScreen()->displayNumber, atom("PRIMARY-TEST"));

    // The pointer goes through the same conversion.
    const struct {
        int rootX, rootY;
        Point expected;
    } cases[] = {{100, 0, {0, 600}}, {600, 300, {500, 300}}, {1200, 500, {1100, 100}}};
    for (const auto& c : cases) {
        XWarpPointer(display_, 0, root(), 0, 0, 0, 0, c.rootX, c.rootY);
        XSync(display_, False);
        EXPECT_EQ(screens.pointerLocation(), c.expected) << c.rootX << "," << c.rootY;
    }
}

TEST_F(X11ScreensTest, KeyboardLayoutGivesTheCharactersOfTheServersKeymap) {
    const linux_desktop::XkbKeyboardLayout layout(*connection_);
    // Xvfb starts with the US layout.
    const struct {
        keys::KeyCode key;
        std::optional<std::string> expected;
    } cases[] = {
        {keys::a, "a"},
        {keys::q, "q"},
        {keys::one, "1"},
        {keys::space, " "},
        {keys::slash, "/"},
        {keys::returnKey, "\r"},
        {keys::tab, "\t"},
        {keys::escape, "\x1b"},
        {keys::f5, std::nullopt},
        {keys::leftArrow, std::nullopt},
        {keys::function, std::nullopt},
        {9999, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(layout.characters(c.key), c.expected) << c.key;
}

TEST(X11UnreachableDisplayTest, UnreachableDisplayIsNotOpenAndAnswersNothing) {
    linux_desktop::X11Connection connection(":9999");
    EXPECT_FALSE(connection.isOpen());
    EXPECT_TRUE(X11Screens(connection).screens().empty());
    EXPECT_FALSE(X11Screens(connection).pointerLocation());
    EXPECT_FALSE(linux_desktop::XkbKeyboardLayout(connection).characters(keys::a));
}

}  // namespace
}  // namespace tralune
