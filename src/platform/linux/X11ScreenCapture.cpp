#include "platform/linux/X11ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "core/capture/ImageScaling.h"
#include "core/runtime/Log.h"
#include "platform/linux/X11Screens.h"
#include "platform/linux/X11WindowList.h"

namespace tralune::linux_desktop {

namespace {

// How long hidden panels may take to leave the screen before the grab goes ahead.
constexpr auto kHideWait = std::chrono::milliseconds(500);

std::string processName(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// One colour channel of a pixel value as 8 bits.
struct Channel {
    unsigned long mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(unsigned long m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
    }
    std::uint8_t operator()(unsigned long pixel) const {
        if (bits == 0) return 0;
        const unsigned long value = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
        return static_cast<std::uint8_t>(value * 255 / ((1ul << bits) - 1));
    }
};

Image toImage(XImage* x) {
    Image image{x->width, x->height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(x->width) * x->height * 3)};
    const Channel red(x->red_mask), green(x->green_mask), blue(x->blue_mask);
    const bool direct = x->bits_per_pixel == 32 && x->byte_order == LSBFirst &&
                        std::endian::native == std::endian::little;
    std::uint8_t* out = image.pixels.data();
    for (int row = 0; row < x->height; ++row) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(
            x->data + static_cast<std::ptrdiff_t>(row) * x->bytes_per_line);
        for (int column = 0; column < x->width; ++column) {
            const unsigned long pixel = direct ? line[column] : XGetPixel(x, column, row);
            *out++ = red(pixel);
            *out++ = green(pixel);
            *out++ = blue(pixel);
        }
    }
    return image;
}

}  // namespace

ContentListing X11ScreenCaptureFramework::shareableContent(const ContentRequest&) {
    if (!connection_.isOpen()) return {std::nullopt, "no X display"};
    ShareableContent content;
    {
        auto lock = connection_.lock();
        for (const auto& m : x11Monitors(connection_)) {
            content.displays.push_back(
                {m.id, {static_cast<int>(m.frame.width()), static_cast<int>(m.frame.height())}});
        }
    }
    std::set<long> seen;
    for (const auto& window : X11WindowList(connection_).onScreenWindows()) {
        if (window.ownerPID && seen.insert(*window.ownerPID).second) {
            content.applications.push_back({*window.ownerPID, processName(*window.ownerPID)});
        }
    }
    return {std::move(content), {}};
}

bool X11ScreenCaptureFramework::excludedWindowsOver(const std::vector<CaptureApplication>& excluded,
                                                    const Rect& globalTopLeft) {
    for (const auto& window : X11WindowList(connection_).onScreenWindows()) {
        if (!window.ownerPID || !window.bounds || !window.bounds->intersects(globalTopLeft))
            continue;
        for (const auto& app : excluded) {
            if (app.processId == *window.ownerPID) return true;
        }
    }
    return false;
}

CapturedImage X11ScreenCaptureFramework::captureImage(const ContentFilter& filter,
                                                      const CaptureConfiguration& configuration) {
    if (!connection_.isOpen()) return {std::nullopt, "no X display"};
    std::optional<X11Monitor> monitor;
    Rect primary, root;
    {
        auto lock = connection_.lock();
        for (const auto& m : x11Monitors(connection_)) {
            if (m.id == filter.displayId) monitor = m;
        }
        primary = x11PrimaryFrame(connection_);
        Display* display = connection_.display();
        root = Rect(0, 0, DisplayWidth(display, DefaultScreen(display)),
                    DisplayHeight(display, DefaultScreen(display)));
    }
    if (!monitor) return {std::nullopt, "no such display"};

    const Rect requested = configuration.sourceRect;
    const Rect wanted = requested.offsetBy(monitor->frame.minX(), monitor->frame.minY());
    const Rect clamped = wanted.intersection(monitor->frame).intersection(root);
    const int x0 = static_cast<int>(std::floor(clamped.minX()));
    const int y0 = static_cast<int>(std::floor(clamped.minY()));
    const int x1 = static_cast<int>(std::ceil(clamped.maxX()));
    const int y1 = static_cast<int>(std::ceil(clamped.maxY()));
    if (clamped.isEmpty() || x1 <= x0 || y1 <= y0 || requested.isEmpty()) {
        return {std::nullopt, "the rectangle lies outside the display"};
    }
    if (configuration.outputSize.width <= 0 || configuration.outputSize.height <= 0) {
        return {std::nullopt, "the picture has no size"};
    }

    std::function<void()> restore;
    const Rect globalTopLeft =
        Rect(x0, y0, x1 - x0, y1 - y0).offsetBy(-primary.minX(), -primary.minY());
    if (!filter.excludedApplications.empty() &&
        excludedWindowsOver(filter.excludedApplications, globalTopLeft)) {
        if (hide_) {
            restore = hide_();
            const auto end = std::chrono::steady_clock::now() + kHideWait;
            while (excludedWindowsOver(filter.excludedApplications, globalTopLeft) &&
                   std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } else {
            Logger("capture").info("own windows lie over the grab and cannot be hidden");
        }
    }

    XImage* grabbed = nullptr;
    int error = 0;
    {
        auto lock = connection_.lock();
        error = connection_.trapErrors([&] {
            grabbed = XGetImage(connection_.display(), connection_.root(), x0, y0,
                                static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                                AllPlanes, ZPixmap);
        });
    }
    if (restore) restore();
    if (!grabbed) {
        return {std::nullopt,
                "the X server refused the grab (error " + std::to_string(error) + ")"};
    }
    Image image = toImage(grabbed);
    XDestroyImage(grabbed);

    // A clamped rectangle keeps the requested pixels per point.
    PixelSize size = configuration.outputSize;
    if (std::abs(clamped.width() - wanted.width()) > 1e-6 ||
        std::abs(clamped.height() - wanted.height()) > 1e-6) {
        const double sx = configuration.outputSize.width / requested.width();
        const double sy = configuration.outputSize.height / requested.height();
        size = {std::max(1, static_cast<int>(std::lround(clamped.width() * sx))),
                std::max(1, static_cast<int>(std::lround(clamped.height() * sy)))};
    }
    return {scaledImage(image, size), {}};
}

}  // namespace tralune::linux_desktop
