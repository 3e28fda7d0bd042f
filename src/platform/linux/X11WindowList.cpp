#include "platform/linux/X11WindowList.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/shape.h>

#include <algorithm>

#include "platform/linux/X11Screens.h"

namespace tralune::linux_desktop {

namespace {

struct Described {
    bool skip = false;
    int layer = X11WindowList::kNormalLayer;
};

class Walker {
public:
    explicit Walker(const X11Connection& connection)
        : c_(connection), display_(connection.display()) {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        // Input shapes came with version 1.1 of the extension.
        inputShapes_ = XShapeQueryExtension(display_, &eventBase, &errorBase) &&
                       XShapeQueryVersion(display_, &major, &minor) &&
                       (major > 1 || (major == 1 && minor >= 1));
    }

    // An empty input shape (Qt's windows that are transparent for input) lets the pointer
    // through.
    bool passesPointerThrough(Window window) const {
        if (!inputShapes_) return false;
        int count = -1, ordering = 0;
        XRectangle* rects = nullptr;
        const int error = c_.trapErrors(
            [&] { rects = XShapeGetRectangles(display_, window, ShapeInput, &count, &ordering); });
        if (rects) XFree(rects);
        return error == 0 && count == 0;
    }

    std::vector<Window> children(Window window) const {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        c_.trapErrors([&] {
            if (!XQueryTree(display_, window, &root, &parent, &list, &count)) list = nullptr;
        });
        if (list) {
            result.assign(list, list + count);
            XFree(list);
        }
        return result;
    }

    std::optional<XWindowAttributes> attributes(Window window) const {
        XWindowAttributes a{};
        Status ok = 0;
        c_.trapErrors([&] { ok = XGetWindowAttributes(display_, window, &a); });
        if (!ok) return std::nullopt;
        return a;
    }

    // The ancestor just below the root: a window manager's frame, or the window itself.
    Window topLevel(Window window) const {
        for (int depth = 0; depth < 16; ++depth) {
            Window root = 0, parent = 0, *list = nullptr;
            unsigned int count = 0;
            Status ok = 0;
            c_.trapErrors(
                [&] { ok = XQueryTree(display_, window, &root, &parent, &list, &count); });
            if (list) XFree(list);
            if (!ok || parent == 0 || parent == root) return window;
            window = parent;
        }
        return window;
    }

    // The window holding WM_STATE at or below a root child (ICCCM clients sit one or two levels
    // inside their frames); 0 when there is none.
    Window client(Window window, int depth = 0) const {
        if (c_.longsProperty(window, "WM_STATE")) return window;
        if (depth >= 3) return 0;
        for (Window child : children(window)) {
            if (const Window found = client(child, depth + 1)) return found;
        }
        return 0;
    }

    std::optional<Rect> rootRect(Window window, const XWindowAttributes& a) const {
        int x = 0, y = 0;
        Window child = 0;
        Bool ok = False;
        c_.trapErrors(
            [&] { ok = XTranslateCoordinates(display_, window, c_.root(), 0, 0, &x, &y, &child); });
        if (!ok) return std::nullopt;
        return Rect(x, y, a.width, a.height);
    }

    // Frame bounds in root pixels.
    std::optional<Rect> bounds(Window client, const XWindowAttributes& a) const {
        auto rect = rootRect(client, a);
        if (!rect) return std::nullopt;
        // Client-side shadows are part of the window but not of what the user sees.
        if (auto gtk = c_.longsProperty(client, "_GTK_FRAME_EXTENTS"); gtk && gtk->size() == 4) {
            const auto& e = *gtk;
            rect = Rect(rect->minX() + e[0], rect->minY() + e[2],
                        std::max(0.0, rect->width() - e[0] - e[1]),
                        std::max(0.0, rect->height() - e[2] - e[3]));
        }
        if (auto net = c_.longsProperty(client, "_NET_FRAME_EXTENTS"); net && net->size() == 4) {
            const auto& e = *net;
            return Rect(rect->minX() - e[0], rect->minY() - e[2], rect->width() + e[0] + e[1],
                        rect->height() + e[2] + e[3]);
        }
        const Window frame = topLevel(client);
        if (frame != client) {
            if (auto fa = attributes(frame)) return rootRect(frame, *fa);
        }
        return rect;
    }

    Described describe(Window client, bool overrideRedirect) const {
        Described d;
        if (overrideRedirect) d.layer = X11WindowList::kPopupLayer;
        if (auto states = c_.longsProperty(client, "_NET_WM_STATE")) {
            for (auto s : *states) {
                if (s == c_.atom("_NET_WM_STATE_HIDDEN")) d.skip = true;
            }
        }
        const auto types = c_.longsProperty(client, "_NET_WM_WINDOW_TYPE");
        if (!types || types->empty()) return d;
        const unsigned long type = types->front();
        if (type == c_.atom("_NET_WM_WINDOW_TYPE_DESKTOP")) {
            d.skip = true;
        } else if (type == c_.atom("_NET_WM_WINDOW_TYPE_DOCK")) {
            d.layer = X11WindowList::kDockLayer;
        } else if (type == c_.atom("_NET_WM_WINDOW_TYPE_NORMAL") ||
                   type == c_.atom("_NET_WM_WINDOW_TYPE_DIALOG") ||
                   type == c_.atom("_NET_WM_WINDOW_TYPE_UTILITY") ||
                   type == c_.atom("_NET_WM_WINDOW_TYPE_TOOLBAR") ||
                   type == c_.atom("_NET_WM_WINDOW_TYPE_SPLASH")) {
            d.layer = overrideRedirect ? X11WindowList::kPopupLayer : X11WindowList::kNormalLayer;
        } else {
            d.layer = X11WindowList::kPopupLayer;
        }
        return d;
    }

    std::optional<ProcessID> pid(Window client) const {
        if (auto p = c_.longsProperty(client, "_NET_WM_PID"); p && !p->empty() && (*p)[0] > 0) {
            return static_cast<ProcessID>((*p)[0]);
        }
        // Without the hint, the server knows which process opened the connection (local
        // clients only).
        int eventBase = 0, errorBase = 0;
        if (!XResQueryExtension(display_, &eventBase, &errorBase)) return std::nullopt;
        XResClientIdSpec spec{client, XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue* values = nullptr;
        c_.trapErrors([&] {
            if (XResQueryClientIds(display_, 1, &spec, &count, &values) != Success) {
                values = nullptr;
            }
        });
        std::optional<ProcessID> found;
        for (long i = 0; values && i < count; ++i) {
            if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID) {
                const pid_t p = XResGetClientPid(&values[i]);
                if (p > 0) found = p;
            }
        }
        if (values) XResClientIdsDestroy(count, values);
        return found;
    }

private:
    const X11Connection& c_;
    bool inputShapes_ = false;
    Display* display_;
};

}  // namespace

std::vector<WindowInfo> X11WindowList::onScreenWindows() {
    if (!connection_.isOpen()) return {};
    auto lock = connection_.lock();
    const Walker walker(connection_);
    const Rect primary = x11PrimaryFrame(connection_);

    struct Entry {
        Window window;  // the client, or an unmanaged window
        bool overrideRedirect;
    };
    std::vector<Entry> bottomToTop;
    const auto rootChildren = walker.children(connection_.root());
    if (auto managed = connection_.longsProperty(connection_.root(), "_NET_CLIENT_LIST_STACKING");
        managed && !managed->empty()) {
        for (auto w : *managed) bottomToTop.push_back({w, false});
        // Unmanaged popups stay above every managed window.
        for (Window w : rootChildren) {
            auto a = walker.attributes(w);
            if (a && a->override_redirect && a->map_state == IsViewable) {
                bottomToTop.push_back({w, true});
            }
        }
    } else {
        for (Window w : rootChildren) {
            auto a = walker.attributes(w);
            if (!a || a->map_state != IsViewable) continue;
            const Window client = a->override_redirect ? 0 : walker.client(w);
            bottomToTop.push_back({client ? client : w, a->override_redirect != 0});
        }
    }

    std::vector<WindowInfo> windows;
    for (auto it = bottomToTop.rbegin(); it != bottomToTop.rend(); ++it) {
        const auto a = walker.attributes(it->window);
        if (!a || a->map_state != IsViewable) continue;
        const Described d = walker.describe(it->window, it->overrideRedirect);
        if (d.skip) continue;
        WindowInfo info;
        info.layer = d.layer;
        if (auto b = walker.bounds(it->window, *a)) {
            info.bounds = b->offsetBy(-primary.minX(), -primary.minY());
        }
        info.ownerPID = walker.pid(it->window);
        info.ignoresMouseEvents = walker.passesPointerThrough(it->window);
        windows.push_back(info);
    }
    return windows;
}

}  // namespace tralune::linux_desktop
