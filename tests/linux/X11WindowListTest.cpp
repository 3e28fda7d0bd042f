#include "X11Fixture.h"
#include "platform/linux/X11WindowList.h"

#include <unistd.h>

namespace tralune {
namespace {

using linux_desktop::X11WindowList;
using testing::TestWindowSpec;

class X11WindowListTest : public testing::X11Fixture {
protected:
    std::vector<WindowInfo> windows() { return X11WindowList(*connection_).onScreenWindows(); }
};

TEST_F(X11WindowListTest, WithoutWindowManagerListsMappedWindowsFrontToBack) {
    createWindow({.x = 10, .y = 20, .width = 200, .height = 100, .pid = 111});
    createWindow({.x = 50, .y = 60, .width = 300, .height = 150, .pid = 222});
    const Window hidden = createWindow({.x = 0, .y = 0, .pid = 333});
    XUnmapWindow(display_, hidden);
    createWindow({.x = 5, .y = 5, .width = 40, .height = 30, .pid = 444, .overrideRedirect = true});
    createWindow({.x = 0,
                  .y = 740,
                  .width = 1024,
                  .height = 28,
                  .pid = 555,
                  .type = "_NET_WM_WINDOW_TYPE_DOCK"});
    createWindow({.width = 1024, .height = 768, .pid = 666, .type = "_NET_WM_WINDOW_TYPE_DESKTOP"});
    XSync(display_, False);

    const auto list = windows();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].ownerPID, 555);
    EXPECT_EQ(list[0].layer, X11WindowList::kDockLayer);
    EXPECT_EQ(list[1].ownerPID, 444);
    EXPECT_EQ(list[1].layer, X11WindowList::kPopupLayer);
    EXPECT_EQ(list[2].ownerPID, 222);
    EXPECT_EQ(list[2].layer, 0);
    EXPECT_EQ(list[2].bounds, Rect(50, 60, 300, 150));
    EXPECT_EQ(list[3].ownerPID, 111);
    EXPECT_EQ(list[3].bounds, Rect(10, 20, 200, 100));
}

TEST_F(X11WindowListTest, WindowWithAnEmptyInputShapeIgnoresMouseEvents) {
    createWindow({.x = 10, .y = 20, .width = 200, .height = 100, .pid = 111});
    const Window outline = createWindow(
        {.x = 0, .y = 0, .width = 300, .height = 200, .pid = 222, .overrideRedirect = true});
    XShapeCombineRectangles(display_, outline, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XSync(display_, False);

    const auto list = windows();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ownerPID, 222);
    EXPECT_TRUE(list[0].ignoresMouseEvents);
    EXPECT_EQ(list[1].ownerPID, 111);
    EXPECT_FALSE(list[1].ignoresMouseEvents);
}

TEST_F(X11WindowListTest, FollowsTheWindowManagersStackingAndFrames) {
    const Window lower = createWindow({.x = 100, .y = 100, .width = 200, .height = 100, .pid = 1});
    const Window upper = createWindow({.x = 400, .y = 300, .width = 120, .height = 80, .pid = 2});
    // The manager's order wins over the server's (here the reverse of it).
    setLongs(root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW, {long(upper), long(lower)});
    // Decorations: left, right, top, bottom.
    setLongs(lower, "_NET_FRAME_EXTENTS", XA_CARDINAL, {4, 6, 30, 2});
    // A client-side shadow of 10 pixels all round, with no server-side frame.
    setLongs(upper, "_GTK_FRAME_EXTENTS", XA_CARDINAL, {10, 10, 10, 10});
    createWindow({.x = 0, .y = 0, .width = 50, .height = 20, .pid = 3, .overrideRedirect = true});

    const auto list = windows();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ownerPID, 3);
    EXPECT_EQ(list[0].layer, X11WindowList::kPopupLayer);
    EXPECT_EQ(list[1].ownerPID, 1);
    EXPECT_EQ(list[1].bounds, Rect(96, 70, 210, 132));
    EXPECT_EQ(list[2].ownerPID, 2);
    EXPECT_EQ(list[2].bounds, Rect(410, 310, 100, 60));
}

TEST_F(X11WindowListTest, FindsClientsInsideFramesAndSkipsHiddenOnes) {
    // A reparenting manager without EWMH: the client sits inside a frame and carries WM_STATE.
    const Window frame = createWindow({.x = 30, .y = 40, .width = 220, .height = 140});
    const Window client = XCreateSimpleWindow(display_, frame, 10, 30, 200, 100, 0, 0, 0);
    setLongs(client, "_NET_WM_PID", XA_CARDINAL, {77});
    setLongs(client, "WM_STATE", atom("WM_STATE"), {1, 0});
    XMapWindow(display_, client);
    const Window minimised = createWindow({.x = 0, .y = 0, .pid = 88});
    setLongs(minimised, "_NET_WM_STATE", XA_ATOM, {long(atom("_NET_WM_STATE_HIDDEN"))});
    XSync(display_, False);

    const auto list = windows();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ownerPID, 77);
    EXPECT_EQ(list[0].bounds, Rect(30, 40, 220, 140));
}

TEST_F(X11WindowListTest, AskTheServerForThePidWhenTheHintIsMissing) {
    createWindow({.x = 0, .y = 0});
    const auto list = windows();
    ASSERT_EQ(list.size(), 1u);
    // The test's own connection made the window.
    EXPECT_EQ(list[0].ownerPID, static_cast<ProcessID>(getpid()));
}

TEST_F(X11WindowListTest, WindowThatVanishesMidwayDoesNotEndTheProcess) {
    const Window gone = createWindow({.pid = 5});
    setLongs(root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW, {long(gone), 0x7fffff});
    XDestroyWindow(display_, gone);
    XSync(display_, False);
    EXPECT_TRUE(windows().empty());
}

}  // namespace
}  // namespace tralune
