#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform/EventTaps.h"
#include "core/platform/InputActivity.h"
#include "core/platform/ModifierFlagsEvents.h"
#include "platform/linux/FdWatcher.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyGrabs.h"
#include "platform/linux/X11KeyboardState.h"
#include "platform/linux/X11Recorder.h"
#include "platform/linux/X11Screens.h"

namespace tralune::linux_desktop {

// Keys, modifiers, buttons and motion of the whole X session, for the core's event taps, the
// modifier-flag monitors and the typing clock. Events are watched (RECORD), never filtered:
// only the keys last passed to setSwallowableKeys can be swallowed, through passive grabs; a
// grabbed key the taps let pass is replayed to the focused window. Everything runs on the main
// thread: the loop watches fileDescriptors() and calls processPending() when one is readable
// (addToMainLoop does that through the FdWatcher, when one was given).
class X11Input final : public EventTaps, public ModifierFlagsEvents, public InputActivity {
public:
    // An empty name means $DISPLAY. The adapter opens two connections of its own: one for
    // grabs, replays and pointer queries, one that RECORD streams into.
    explicit X11Input(const std::string& displayName = {}, FdWatcher watcher = {});
    ~X11Input() override;
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    // Whether the session's input can be watched: the display is open and the server let this
    // client record (at the last attempt, made now if none was). Half of "trusted" on Linux (the
    // other half is the accessibility bus).
    bool isAvailable();
    // Recording runs while a tap source is attached or a flag monitor is installed (and after
    // createTap, until its source is attached); without them nobody would read it.
    bool isRecording() const;
    // The descriptors to watch; empty when nothing can arrive.
    std::vector<int> fileDescriptors() const;
    // Handles whatever has arrived on both connections; never blocks.
    void processPending();
    // (X key code, X modifier mask) pairs reserved now.
    const std::set<std::pair<unsigned, unsigned>>& grabbedKeys() const { return grabs_.grabs(); }

    // ---- EventTaps
    std::shared_ptr<EventTap> createTap(TapEventMask mask, TapOptions options,
                                        TapCallback callback) override;
    std::shared_ptr<EventTapSource> createSource(const std::shared_ptr<EventTap>& tap) override;
    void addToMainLoop(const std::shared_ptr<EventTapSource>& source) override;
    void removeFromMainLoop(const std::shared_ptr<EventTapSource>& source) override;
    Point pointerLocation() const override;
    bool filtersEveryKey() const override { return false; }
    void setSwallowableKeys(const std::vector<SwallowableKey>& keys) override;

    // ---- ModifierFlagsEvents
    std::uint64_t currentModifierFlags() const override;
    // Only the global scope: RECORD sees this application's own keys as well, so a global
    // monitor hears every change and a local one would hear them twice.
    std::shared_ptr<Monitor> addMonitor(Scope scope, Handler handler) override;
    void removeMonitor(const std::shared_ptr<Monitor>& monitor) override;

    // ---- InputActivity (CLOCK_MONOTONIC, which does not advance during suspend)
    double systemUptime() const override;
    double secondsSinceLastKeyDown() const override;

private:
    struct Tap;
    struct Source;
    struct FlagsMonitor;
    // What the taps answered for one key-down, until its grabbed copy (same key, same server
    // time) arrives on the control connection.
    struct Decision {
        unsigned xKeyCode = 0;
        unsigned long time = 0;
        TapDecision decision = TapDecision::pass;
    };

    bool ensureRecording();
    bool isNeeded() const;
    void updateRecording();
    void recordingLost();
    void watch();
    void onRecorded(const RecordedEvent& event);
    void onKey(const RecordedEvent& event);
    void onPointer(const RecordedEvent& event);
    void onGrabbedKeyDown(unsigned xKeyCode, unsigned long time);
    void settle(unsigned xKeyCode, unsigned long time, TapDecision decision);
    TapDecision dispatch(const TapEvent& event);
    void notifyMonitors(std::uint64_t flags);

    std::string displayName_;
    FdWatcher watcher_;
    X11Connection control_;
    X11Screens screens_;
    X11KeyGrabs grabs_;
    std::unique_ptr<X11Recorder> recorder_;
    KeyboardState keyboard_;
    std::shared_ptr<X11Input*> self_;

    std::vector<std::shared_ptr<Tap>> taps_;
    std::vector<std::shared_ptr<FlagsMonitor>> monitors_;
    std::set<const EventTapSource*> attached_;
    std::vector<std::shared_ptr<void>> watches_;

    std::deque<Decision> decisions_;
    std::vector<Decision> parked_;  // grabbed key-downs whose decision has not arrived
    ReplayedKeys replays_;
    unsigned buttonsDown_ = 0;           // bit N: button N
    std::optional<double> lastKeyDown_;  // systemUptime() of the last key-down seen
    bool processing_ = false;
    bool available_ = false;
    bool tried_ = false;
};

}  // namespace tralune::linux_desktop
