#include "platform/linux/X11KeyGrabs.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "core/runtime/Log.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyboardState.h"

namespace tralune::linux_desktop {

namespace {

using Modifiers = Shortcut::Modifiers;

// With AnyModifier the server matches any state; the grab stands for all of them.
constexpr unsigned kAnyModifier = AnyModifier;

}  // namespace

X11KeyGrabs::X11KeyGrabs(X11Connection& control) : control_(control) {
    if (!control_.isOpen()) return;
    auto lock = control_.lock();
    int event = 0, error = 0, major = 0, minor = 0;
    canReplay_ = XTestQueryExtension(control_.display(), &event, &error, &major, &minor) != 0;
    masks_ = readMasks();
}

X11KeyGrabs::~X11KeyGrabs() {
    setKeys({});
}

X11KeyGrabs::Masks X11KeyGrabs::readMasks() const {
    // Alt, Super and Num Lock sit on whichever of Mod1–Mod5 the keymap gives them.
    Masks masks{Mod1Mask, Mod4Mask, Mod2Mask};
    XModifierKeymap* map = XGetModifierMapping(control_.display());
    if (!map) return masks;
    const auto maskOf = [&](KeySym wanted) -> unsigned {
        for (int mod = Mod1MapIndex; mod <= Mod5MapIndex; ++mod) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode code = map->modifiermap[mod * map->max_keypermod + i];
                if (code != 0 && XkbKeycodeToKeysym(control_.display(), code, 0, 0) == wanted) {
                    return 1u << mod;
                }
            }
        }
        return 0;
    };
    if (auto m = maskOf(XK_Alt_L)) masks.alt = m;
    if (auto m = maskOf(XK_Super_L)) masks.super = m;
    if (auto m = maskOf(XK_Num_Lock)) masks.numLock = m;
    XFreeModifiermap(map);
    return masks;
}

unsigned X11KeyGrabs::maskFor(Modifiers modifiers) const {
    unsigned mask = 0;
    if (modifiers.contains(Modifiers::control)) mask |= ControlMask;
    if (modifiers.contains(Modifiers::shift)) mask |= ShiftMask;
    if (modifiers.contains(Modifiers::option)) mask |= masks_.alt;
    if (modifiers.contains(Modifiers::command)) mask |= masks_.super;
    return mask;
}

void X11KeyGrabs::setKeys(const std::vector<SwallowableKey>& keys) {
    if (!control_.isOpen()) return;
    keys_.clear();
    std::set<std::pair<unsigned, unsigned>> wanted;
    for (const auto& key : keys) {
        // Modifier keys are watched, never grabbed: a grab would hide the hold from the focus.
        if (isModifierKey(key.keyCode)) continue;
        const auto code = xKeyCodeFor(key.keyCode);
        if (!code) continue;
        keys_.push_back(key);
        wanted.emplace(*code, key.anyModifiers ? kAnyModifier : maskFor(key.modifiers));
    }
    auto lock = control_.lock();
    for (const auto& grabbed : std::set(grabs_)) {
        if (!wanted.contains(grabbed)) ungrab(grabbed.first, grabbed.second);
    }
    for (const auto& key : wanted) {
        if (!grabs_.contains(key)) grab(key.first, key.second);
    }
    XSync(control_.display(), False);
}

void X11KeyGrabs::grab(unsigned xKeyCode, unsigned mask) {
    const auto lockVariants = {0u, static_cast<unsigned>(LockMask), masks_.numLock,
                               LockMask | masks_.numLock};
    const int error = control_.trapErrors([&] {
        if (mask == kAnyModifier) {
            XGrabKey(control_.display(), static_cast<int>(xKeyCode), kAnyModifier, control_.root(),
                     False, GrabModeAsync, GrabModeAsync);
            return;
        }
        for (const unsigned variant : lockVariants) {
            XGrabKey(control_.display(), static_cast<int>(xKeyCode), mask | variant,
                     control_.root(), False, GrabModeAsync, GrabModeAsync);
        }
    });
    if (error != 0) {
        // Another client holds the key; the key-down still reaches the taps, unswallowed.
        Logger("input").info("cannot reserve key " + std::to_string(xKeyCode) + " with modifiers " +
                             std::to_string(mask) + " (X error " + std::to_string(error) + ")");
    }
    grabs_.emplace(xKeyCode, mask);
}

void X11KeyGrabs::ungrab(unsigned xKeyCode, unsigned mask) {
    control_.trapErrors([&] {
        if (mask == kAnyModifier) {
            XUngrabKey(control_.display(), static_cast<int>(xKeyCode), kAnyModifier,
                       control_.root());
            return;
        }
        for (const unsigned variant :
             {0u, static_cast<unsigned>(LockMask), masks_.numLock, LockMask | masks_.numLock}) {
            XUngrabKey(control_.display(), static_cast<int>(xKeyCode), mask | variant,
                       control_.root());
        }
    });
    grabs_.erase({xKeyCode, mask});
}

void X11KeyGrabs::processPending(
    const std::function<void(unsigned xKeyCode, unsigned long time)>& keyDown) {
    if (!control_.isOpen()) return;
    for (;;) {
        XEvent event{};
        {
            auto lock = control_.lock();
            if (XPending(control_.display()) == 0) return;
            XNextEvent(control_.display(), &event);
        }
        if (event.type == KeyPress) keyDown(event.xkey.keycode, event.xkey.time);
        if (event.type == KeyRelease) releasedAt_[event.xkey.keycode] = event.xkey.time;
        if (event.type == MappingNotify) {
            auto lock = control_.lock();
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request == MappingModifier) remask();
        }
    }
}

bool X11KeyGrabs::replay(unsigned xKeyCode, unsigned long pressTime) {
    if (!canReplay_) return false;
    auto lock = control_.lock();
    Display* display = control_.display();
    std::vector<unsigned> masks;
    for (const auto& [code, mask] : grabs_) {
        if (code == xKeyCode) masks.push_back(mask);
    }
    // The key-down activated a keyboard grab that lasts until the key goes up; without it and
    // without the passive grabs, the replay goes where the key would have gone. Once the grab
    // has ended, every release it caught is in the queue.
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    struct Wanted {
        unsigned code;
        unsigned long time;
    } wanted{xKeyCode, pressTime};
    XEvent release{};
    while (XCheckIfEvent(
        display, &release,
        [](Display*, XEvent* e, XPointer arg) -> Bool {
            const auto* w = reinterpret_cast<const Wanted*>(arg);
            return e->type == KeyRelease && e->xkey.keycode == w->code && e->xkey.time >= w->time;
        },
        reinterpret_cast<XPointer>(&wanted))) {
        releasedAt_[xKeyCode] = release.xkey.time;
    }
    const auto released = releasedAt_.find(xKeyCode);
    const bool wasReleased = released != releasedAt_.end() && released->second >= pressTime;

    for (const unsigned mask : masks) ungrab(xKeyCode, mask);
    XTestFakeKeyEvent(display, xKeyCode, True, CurrentTime);
    XTestFakeKeyEvent(display, xKeyCode, False, CurrentTime);
    XSync(display, False);
    for (const unsigned mask : masks) grab(xKeyCode, mask);
    XSync(display, False);
    return wasReleased;
}

void X11KeyGrabs::remask() {
    masks_ = readMasks();
    const auto grabs = grabs_;
    for (const auto& [code, mask] : grabs) ungrab(code, mask);
    for (const auto& key : keys_) {
        if (const auto code = xKeyCodeFor(key.keyCode)) {
            grab(*code, key.anyModifiers ? kAnyModifier : maskFor(key.modifiers));
        }
    }
    XSync(control_.display(), False);
}

}  // namespace tralune::linux_desktop
