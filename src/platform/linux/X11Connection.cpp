#include "platform/linux/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "core/runtime/Log.h"

namespace tralune::linux_desktop {

namespace {

// The error code caught by the innermost trapErrors on this thread, when one is active.
thread_local int* tCaught = nullptr;

int onXError(Display* display, XErrorEvent* event) {
    if (tCaught) {
        if (*tCaught == 0) *tCaught = event->error_code;
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    Logger("x11").error("X error " + std::to_string(event->error_code) + " (" + text +
                        ") of request " + std::to_string(event->request_code));
    return 0;
}

}  // namespace

void installX11ErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(onXError);
    });
}

void reclaimX11ErrorHandler() {
    installX11ErrorHandler();
    XSetErrorHandler(onXError);
}

X11Connection::X11Connection(const std::string& displayName) {
    installX11ErrorHandler();
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display_) Logger("x11").info("cannot open display " + displayName);
}

X11Connection::~X11Connection() {
    if (display_) XCloseDisplay(display_);
}

XWindowId X11Connection::root() const {
    return display_ ? DefaultRootWindow(display_) : 0;
}

unsigned long X11Connection::atom(const std::string& name) const {
    if (auto it = atoms_.find(name); it != atoms_.end()) return it->second;
    const Atom value = XInternAtom(display_, name.c_str(), False);
    atoms_.emplace(name, value);
    return value;
}

int X11Connection::trapErrors(const std::function<void()>& work) const {
    int caught = 0;
    int* outer = tCaught;
    XSync(display_, False);
    tCaught = &caught;
    work();
    XSync(display_, False);
    tCaught = outer;
    return caught;
}

void X11Connection::readProperty(
    XWindowId window, const std::string& name, int wantedFormat,
    const std::function<void(const unsigned char*, unsigned long)>& take) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = BadImplementation;
    trapErrors([&] {
        status = XGetWindowProperty(display_, window, atom(name), 0, 1 << 16, False,
                                    AnyPropertyType, &type, &format, &count, &after, &data);
    });
    if (status != Success) return;
    const bool found = data && format == wantedFormat;
    if (found) take(data, count);
    if (data) XFree(data);
}

std::optional<std::vector<unsigned long>> X11Connection::longsProperty(
    XWindowId window, const std::string& name) const {
    std::optional<std::vector<unsigned long>> items;
    // Xlib hands 32-bit items over as longs.
    readProperty(window, name, 32, [&](const unsigned char* data, unsigned long count) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.emplace(values, values + count);
    });
    return items;
}

std::optional<std::string> X11Connection::stringProperty(XWindowId window,
                                                         const std::string& name) const {
    std::optional<std::string> text;
    readProperty(window, name, 8, [&](const unsigned char* data, unsigned long count) {
        text.emplace(reinterpret_cast<const char*>(data), count);
    });
    return text;
}

}  // namespace tralune::linux_desktop
