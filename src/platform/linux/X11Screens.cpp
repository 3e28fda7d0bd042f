#include "platform/linux/X11Screens.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace tralune::linux_desktop {

namespace {

// The work area of the current desktop in root pixels: the whole root when the window manager
// does not publish one. _NET_WORKAREA is a single rectangle per desktop spanning every monitor;
// each monitor's share is its intersection with it.
std::optional<Rect> workArea(const X11Connection& connection) {
    const auto areas = connection.longsProperty(connection.root(), "_NET_WORKAREA");
    if (!areas || areas->size() < 4) return std::nullopt;
    std::size_t desktop = 0;
    if (auto current = connection.longsProperty(connection.root(), "_NET_CURRENT_DESKTOP");
        current && !current->empty() && ((*current)[0] + 1) * 4 <= areas->size()) {
        desktop = (*current)[0];
    }
    const auto* a = &(*areas)[desktop * 4];
    return Rect(static_cast<double>(static_cast<long>(a[0])),
                static_cast<double>(static_cast<long>(a[1])), static_cast<double>(a[2]),
                static_cast<double>(a[3]));
}

Rect toGlobal(const Rect& root, const Rect& primary) {
    return flipY(root.offsetBy(-primary.minX(), -primary.minY()), primary.height());
}

}  // namespace

std::vector<X11Monitor> x11Monitors(const X11Connection& connection) {
    Display* display = connection.display();
    std::vector<X11Monitor> found;
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        int count = 0;
        XRRMonitorInfo* monitors = nullptr;
        connection.trapErrors(
            [&] { monitors = XRRGetMonitors(display, connection.root(), True, &count); });
        for (int i = 0; monitors && i < count; ++i) {
            const auto& m = monitors[i];
            found.push_back({static_cast<std::uint32_t>(m.name), Rect(m.x, m.y, m.width, m.height),
                             m.primary != 0});
        }
        if (monitors) XRRFreeMonitors(monitors);
    }
    if (found.empty()) {
        const int screen = DefaultScreen(display);
        found.push_back(
            {1, Rect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)), true});
    }
    if (std::none_of(found.begin(), found.end(), [](const auto& m) { return m.primary; })) {
        found.front().primary = true;
    }
    return found;
}

Rect x11PrimaryFrame(const X11Connection& connection) {
    const auto monitors = x11Monitors(connection);
    return std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; })
        ->frame;
}

std::vector<Screen> X11Screens::screens() const {
    if (!connection_.isOpen()) return {};
    auto lock = connection_.lock();
    const auto monitors = x11Monitors(connection_);
    const Rect primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) {
                             return m.primary;
                         })->frame;
    const auto area = workArea(connection_);
    std::vector<Screen> result;
    for (const auto& m : monitors) {
        Rect visible = area ? m.frame.intersection(*area) : m.frame;
        if (visible.isEmpty()) visible = m.frame;
        result.push_back({toGlobal(m.frame, primary), toGlobal(visible, primary), 1.0, m.id});
    }
    return result;
}

std::optional<Screen> X11Screens::mainScreen() const {
    const auto all = screens();
    if (all.empty()) return std::nullopt;
    // The primary monitor's frame starts at the global origin.
    for (const auto& s : all) {
        if (s.frame.minX() == 0 && s.frame.minY() == 0) return s;
    }
    return all.front();
}

std::optional<Point> X11Screens::pointerLocation() const {
    if (!connection_.isOpen()) return std::nullopt;
    auto lock = connection_.lock();
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(connection_.display(), connection_.root(), &rootReturn, &child, &rootX,
                       &rootY, &winX, &winY, &mask)) {
        return std::nullopt;
    }
    const Rect primary = x11PrimaryFrame(connection_);
    return flipY(Point{rootX - primary.minX(), rootY - primary.minY()}, primary.height());
}

}  // namespace tralune::linux_desktop
