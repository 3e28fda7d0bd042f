#include "X11Fixture.h"
#include "platform/linux/X11Workspaces.h"

namespace tralune {
namespace {

class X11WorkspacesTest : public testing::X11Fixture {};

// Before mapping, the window manager reads the workspace from the property; afterwards only a
// request to the root counts, so both are given.
TEST_F(X11WorkspacesTest, AWindowAsksForEveryWorkspaceByPropertyAndByRequest) {
    const Window w = createWindow({});
    XSelectInput(display_, root(), SubstructureRedirectMask);  // stand in for a window manager
    linux_desktop::showOnEveryWorkspace(display_, w);
    XSync(display_, False);

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display_, w, atom("_NET_WM_DESKTOP"), 0, 1, False, XA_CARDINAL,
                                 &type, &format, &count, &after, &data),
              Success);
    ASSERT_EQ(count, 1u);
    // Xlib hands 32-bit items back as sign-extended longs.
    EXPECT_EQ(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFUL, 0xFFFFFFFFUL);
    XFree(data);

    XEvent event;
    ASSERT_TRUE(XCheckTypedEvent(display_, ClientMessage, &event));
    EXPECT_EQ(event.xclient.window, w);
    EXPECT_EQ(event.xclient.message_type, atom("_NET_WM_DESKTOP"));
    EXPECT_EQ(static_cast<unsigned long>(event.xclient.data.l[0]) & 0xFFFFFFFFUL, 0xFFFFFFFFUL);
}

}  // namespace
}  // namespace tralune
