#pragma once

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/platform/EventTaps.h"

namespace tralune::linux_desktop {

class X11Connection;

// The keys that may be swallowed, reserved with passive grabs on the root window. A grabbed
// key-down comes to this client instead of the focused window; a key the owner lets pass is
// replayed with XTest, its grab lifted meanwhile so that the replay reaches the focus.
class X11KeyGrabs {
public:
    explicit X11KeyGrabs(X11Connection& control);
    ~X11KeyGrabs();
    X11KeyGrabs(const X11KeyGrabs&) = delete;
    X11KeyGrabs& operator=(const X11KeyGrabs&) = delete;

    // Grabs exactly these keys from now on (with Caps Lock and Num Lock in any state).
    void setKeys(const std::vector<SwallowableKey>& keys);
    // (X key code, X modifier mask) pairs now grabbed, Lock variants left out.
    const std::set<std::pair<unsigned, unsigned>>& grabs() const { return grabs_; }

    // Every grabbed key-down that has arrived, with its server time.
    void processPending(const std::function<void(unsigned xKeyCode, unsigned long time)>& keyDown);
    // Ends the grab the key-down at `pressTime` started and sends the key (down and up) to the
    // focused window. True when the user had released the key before the replay.
    bool replay(unsigned xKeyCode, unsigned long pressTime);

    // Whether XTest is there to replay keys.
    bool canReplay() const { return canReplay_; }

private:
    struct Masks {
        unsigned alt = 0, super = 0, numLock = 0;
    };
    Masks readMasks() const;
    unsigned maskFor(Shortcut::Modifiers modifiers) const;
    void grab(unsigned xKeyCode, unsigned mask);
    void ungrab(unsigned xKeyCode, unsigned mask);
    // The keymap changed: Alt, Super and Num Lock may sit on other masks now.
    void remask();

    X11Connection& control_;
    Masks masks_;
    bool canReplay_ = false;
    std::vector<SwallowableKey> keys_;  // those that can be grabbed
    std::set<std::pair<unsigned, unsigned>> grabs_;
    std::map<unsigned, unsigned long>
        releasedAt_;  // server time of each grabbed key's last release
};

}  // namespace tralune::linux_desktop
