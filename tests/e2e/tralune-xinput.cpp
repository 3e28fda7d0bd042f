// tralune-xinput: synthetic input through XTest with exact keycodes, for end-to-end tests and
// for trying gestures by hand in a test session. Each key is pressed and released exactly once
// (tools that type strings may repeat key-ups, which a hold detector sees as a second release).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "XClient.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: tralune-xinput [--display :N] COMMAND...\n"
                 "  move X Y          move the pointer to root coordinates X, Y\n"
                 "  down KEY | up KEY press or release one key (a keysym name: Control_L,\n"
                 "                    Super_L, Alt_L, Escape, Tab, Return, a, …)\n"
                 "  tap KEY           press and release\n"
                 "  hold MS KEY...    press the keys in order, wait MS, release in reverse\n"
                 "  click [BUTTON]    press and release a pointer button (1 by default)\n"
                 "  sleep MS          wait\n"
                 "  keycode KEY       print the keycode that types KEY\n"
                 "Commands run in order; the display defaults to $DISPLAY.\n");
    return 2;
}

bool isNumber(const char* s) {
    if (!s || !*s) return false;
    for (const char* p = (*s == '-' ? s + 1 : s); *p; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::size_t i = 0;
    if (args.size() >= 2 && args[0] == "--display") {
        display = args[1];
        i = 2;
    }
    if (i >= args.size() || display.empty()) return usage();
    tralune::e2e::XClient x(display);
    if (!x.isOpen()) {
        std::fprintf(stderr, "tralune-xinput: cannot open display %s\n", display.c_str());
        return 1;
    }
    auto key = [&](const std::string& name) {
        if (x.keycode(name)) return true;
        std::fprintf(stderr, "tralune-xinput: no keycode types %s\n", name.c_str());
        return false;
    };
    while (i < args.size()) {
        const std::string& command = args[i++];
        auto arg = [&]() -> const char* { return i < args.size() ? args[i++].c_str() : nullptr; };
        if (command == "move") {
            const char* xs = arg();
            const char* ys = arg();
            if (!isNumber(xs) || !isNumber(ys)) return usage();
            x.movePointer(std::atoi(xs), std::atoi(ys));
        } else if (command == "down" || command == "up" || command == "tap") {
            const char* name = arg();
            if (!name) return usage();
            if (!key(name)) return 1;
            if (command == "down") x.keyDown(name);
            if (command == "up") x.keyUp(name);
            if (command == "tap") x.tap(name);
        } else if (command == "hold") {
            const char* ms = arg();
            if (!isNumber(ms)) return usage();
            std::vector<std::string> keys;
            while (i < args.size() && x.keycode(args[i])) keys.push_back(args[i++]);
            if (keys.empty()) return usage();
            x.holdKeys(keys, std::chrono::milliseconds(std::atoi(ms)));
        } else if (command == "click") {
            int button = 1;
            if (i < args.size() && isNumber(args[i].c_str())) button = std::atoi(args[i++].c_str());
            x.click(button);
        } else if (command == "sleep") {
            const char* ms = arg();
            if (!isNumber(ms)) return usage();
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
        } else if (command == "keycode") {
            const char* name = arg();
            if (!name) return usage();
            if (!key(name)) return 1;
            std::printf("%u\n", x.keycode(name));
        } else {
            return usage();
        }
    }
    return 0;
}
