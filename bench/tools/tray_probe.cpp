// Starts a program and reports how long it takes until the tray host's panel holds one more
// window, woken by the X server's notice of the new window:
//
//   tralune-tray-probe PANEL_WINDOW -- PROGRAM [ARGS...]
//
// Prints "pid N" at once and "tray MS" when the icon is embedded (or "tray -" after 10 s), then
// exits and leaves the program running for the caller to measure and stop. Polling from a shell
// would add a process spawn's milliseconds to every figure.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

int descendants(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    int total = static_cast<int>(count);
    for (unsigned int i = 0; i < count; ++i) total += descendants(display, children[i]);
    if (children) XFree(children);
    return total;
}

// A window that goes away between the query and the walk is not an error here.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::string_view(argv[2]) != "--") {
        std::fprintf(stderr, "usage: %s PANEL_WINDOW -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const Window panel = std::strtoul(argv[1], nullptr, 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "tray-probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    // The host creates a socket window in its panel for each icon it embeds.
    XSelectInput(display, panel, SubstructureNotifyMask);
    XSync(display, False);
    const int before = descendants(display, panel);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        std::perror("tray-probe: exec");
        _exit(127);
    }
    std::printf("pid %d\n", static_cast<int>(pid));
    std::fflush(stdout);

    using namespace std::chrono;
    const auto deadline = start + seconds(10);
    pollfd watch{ConnectionNumber(display), POLLIN, 0};
    while (steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != CreateNotify && event.type != ReparentNotify) continue;
            if (descendants(display, panel) <= before) continue;
            const auto ms = duration<double, std::milli>(steady_clock::now() - start).count();
            std::printf("tray %.1f\n", ms);
            return 0;
        }
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        poll(&watch, 1, static_cast<int>(std::max<long long>(left, 0)));
    }
    std::printf("tray -\n");
    return 0;
}
