#include "XClient.h"

// Qt before Xlib: Xlib's macros (None, Bool, Status…) break Qt's headers.
#include <QImage>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <thread>

namespace tralune::e2e {

namespace {
// X errors (a window gone between listing and reading it) are expected here; the default
// handler would end the test process.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Atom atom(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

std::optional<long> cardinal(Display* d, Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atom(d, name), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success) {
        return std::nullopt;
    }
    std::optional<long> value;
    if (data && count == 1 && format == 32) value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
}

std::string textProperty(Display* d, Window w, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atom(d, name), 0, 4096, False, type, &actual, &format, &count,
                           &after, &data) != Success) {
        return {};
    }
    std::string value;
    if (data && format == 8) value.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return value;
}

bool hasProperty(Display* d, Window w, Atom property) {
    int count = 0;
    Atom* list = XListProperties(d, w, &count);
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || list[i] == property;
    if (list) XFree(list);
    return found;
}

// The client window inside a window manager's frame: the first descendant carrying WM_STATE.
Window clientOf(Display* d, Window w, int depth = 0) {
    if (hasProperty(d, w, atom(d, "WM_STATE"))) return w;
    if (depth > 3) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = clientOf(d, children[i], depth + 1);
    if (children) XFree(children);
    return found;
}
}  // namespace

XClient::XClient(const std::string& display) {
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
    if (display_) XCloseDisplay(display_);
}

ScreenRect XClient::screen() const {
    return {0, 0, DisplayWidth(display_, DefaultScreen(display_)),
            DisplayHeight(display_, DefaultScreen(display_))};
}

unsigned XClient::keycode(const std::string& keysymName) const {
    const KeySym sym = XStringToKeysym(keysymName.c_str());
    if (sym == NoSymbol) return 0;
    return XKeysymToKeycode(display_, sym);
}

bool XClient::keyDown(const std::string& keysymName) {
    const unsigned code = keycode(keysymName);
    if (!code) return false;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XClient::keyUp(const std::string& keysymName) {
    const unsigned code = keycode(keysymName);
    if (!code) return false;
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XClient::tap(const std::string& keysymName) {
    if (!keyDown(keysymName)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return keyUp(keysymName);
}

void XClient::movePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void XClient::click(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display_, False);
}

bool XClient::holdKeys(const std::vector<std::string>& keysymNames,
                       std::chrono::milliseconds hold) {
    for (const auto& name : keysymNames) {
        if (!keycode(name)) return false;
    }
    for (const auto& name : keysymNames) {
        keyDown(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(hold);
    for (auto it = keysymNames.rbegin(); it != keysymNames.rend(); ++it) keyUp(*it);
    return true;
}

namespace {
std::optional<WindowInfo> describe(Display* display, Window frame) {
    XWindowAttributes frameAttributes{};
    if (!XGetWindowAttributes(display, frame, &frameAttributes)) return std::nullopt;
    if (frameAttributes.map_state != IsViewable) return std::nullopt;
    Window client = clientOf(display, frame);
    if (!client) client = frame;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, client, &attributes)) return std::nullopt;
    WindowInfo info;
    info.id = client;
    info.frame = frame;
    info.overrideRedirect = frameAttributes.override_redirect;
    info.pid = static_cast<pid_t>(cardinal(display, client, "_NET_WM_PID").value_or(-1));
    info.name = textProperty(display, client, "_NET_WM_NAME", atom(display, "UTF8_STRING"));
    if (info.name.empty()) info.name = textProperty(display, client, "WM_NAME", XA_STRING);
    XClassHint hint{};
    if (XGetClassHint(display, client, &hint)) {
        if (hint.res_class) info.className = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, client, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    info.geometry = {x, y, attributes.width, attributes.height};
    return info;
}
}  // namespace

std::vector<WindowInfo> XClient::windows() const {
    std::vector<WindowInfo> list;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Windows may vanish while they are read; their errors are ignored and they are skipped.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        return list;
    }
    for (unsigned i = 0; i < count; ++i) {
        if (auto info = describe(display_, children[i])) list.push_back(std::move(*info));
    }
    if (children) XFree(children);
    return list;
}

std::vector<WindowInfo> XClient::windowsOf(pid_t pid) const {
    auto list = windows();
    std::erase_if(list, [pid](const WindowInfo& w) { return w.pid != pid; });
    return list;
}

std::optional<WindowInfo> XClient::waitForWindow(
    const std::function<bool(const WindowInfo&)>& predicate,
    std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        for (const auto& w : windows()) {
            if (predicate(w)) return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool XClient::waitForNoWindow(const std::function<bool(const WindowInfo&)>& predicate,
                              std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        bool any = false;
        for (const auto& w : windows()) any = any || predicate(w);
        if (!any) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool XClient::selectionOwned(const std::string& selection) const {
    return XGetSelectionOwner(display_, atom(display_, selection.c_str())) != 0;
}

std::vector<unsigned char> XClient::grab(const ScreenRect& area) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(area.width * area.height * 3));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> 16));
            rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> 8));
            rgb.push_back(static_cast<unsigned char>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return rgb;
}

bool XClient::saveScreenshot(const std::filesystem::path& file) const {
    const ScreenRect s = screen();
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(s.width),
                  static_cast<unsigned>(s.height), AllPlanes, ZPixmap);
    if (!image) return false;
    QImage out(s.width, s.height, QImage::Format_RGB32);
    for (int y = 0; y < s.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < s.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(static_cast<int>((pixel & image->red_mask) >> 16),
                           static_cast<int>((pixel & image->green_mask) >> 8),
                           static_cast<int>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return out.save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace tralune::e2e
