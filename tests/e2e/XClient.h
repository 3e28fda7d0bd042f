#pragma once

// The tests' own connection to the session's X server: synthetic input through XTest with exact
// keycodes, the windows on screen with their owners, and screenshots.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace tralune::e2e {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;  // root coordinates, y downward
    int bottom() const { return y + height; }
    int right() const { return x + width; }
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct WindowInfo {
    unsigned long id = 0;     // the client window (the frame's child under a window manager)
    unsigned long frame = 0;  // the top-level window on the root
    pid_t pid = -1;           // _NET_WM_PID, -1 when not set
    std::string name;         // _NET_WM_NAME or WM_NAME
    std::string className;    // WM_CLASS's class part
    ScreenRect geometry;      // the client's area on the screen
    bool overrideRedirect = false;
};

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    ScreenRect screen() const;

    // A keysym name as Xlib knows it ("Control_L", "Super_L", "a", "Escape") to the keycode
    // that types it; 0 when the keyboard map has none.
    unsigned keycode(const std::string& keysymName) const;
    bool keyDown(const std::string& keysymName);
    bool keyUp(const std::string& keysymName);
    bool tap(const std::string& keysymName);
    void movePointer(int x, int y);
    void click(int button = 1);
    // Modifiers held in order, kept for `hold`, released in reverse order.
    bool holdKeys(const std::vector<std::string>& keysymNames, std::chrono::milliseconds hold);

    // Mapped top-level windows from bottom to top.
    std::vector<WindowInfo> windows() const;
    std::vector<WindowInfo> windowsOf(pid_t pid) const;
    // Waits until `predicate` holds for some window, polling the window list.
    std::optional<WindowInfo> waitForWindow(const std::function<bool(const WindowInfo&)>& predicate,
                                            std::chrono::milliseconds limit) const;
    // Waits until no window satisfies `predicate`.
    bool waitForNoWindow(const std::function<bool(const WindowInfo&)>& predicate,
                         std::chrono::milliseconds limit) const;
    // Whether some client owns the selection (a window manager's, a compositor's or a tray's).
    bool selectionOwned(const std::string& selection) const;

    // The pixels of an area as 8-bit RGB triplets, row by row; empty when it cannot be read.
    std::vector<unsigned char> grab(const ScreenRect& area) const;
    // The whole screen as a PNG file.
    bool saveScreenshot(const std::filesystem::path& file) const;

    Display* display() const { return display_; }

private:
    Display* display_ = nullptr;
};

}  // namespace tralune::e2e
