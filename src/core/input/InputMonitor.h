#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input/InputSettings.h"
#include "core/input/Shortcut.h"
#include "core/platform/EventTaps.h"
#include "core/platform/Geometry.h"
#include "core/runtime/Lifetime.h"
#include "core/runtime/Log.h"
#include "core/runtime/MainQueue.h"

namespace tralune {

// A key that went down and is no shortcut.
struct KeyPress {
    std::int64_t keyCode = 0;
    bool commandDown = false;
    bool operator==(const KeyPress&) const = default;
};

// What the input monitor reports, always on the main thread. Points are global, origin at the
// bottom left of the primary screen. The monitor holds its delegate weakly: once the delegate
// is gone, nothing is called.
class InputMonitorDelegate {
public:
    virtual ~InputMonitorDelegate() = default;

    virtual void translateRequested(Point at) { (void)at; }
    virtual void holdStarted(Point at) { (void)at; }
    virtual void holdMoved(Point to) { (void)to; }
    virtual void holdEnded() {}
    virtual void screenshotRequested(Point at) { (void)at; }
    // Only while the monitor tracks the pointer and no hold lasts.
    virtual void pointerMoved(Point to) { (void)to; }
    // True swallows the key: it does not reach the front application.
    virtual bool keyPressed(const KeyPress& key) {
        (void)key;
        return false;
    }
    virtual void mouseDown(Point at) { (void)at; }

    const Lifetime& delegateLifetime() const { return lifetime_; }

private:
    Lifetime lifetime_;
};

// Watches the keyboard and the pointer system-wide and tells a held or pressed shortcut from
// ordinary typing. Main thread only; every keyboard event of the session waits for it, so
// handling one is a few comparisons over the two current shortcuts.
class InputMonitor {
public:
    enum class Gesture { translate, screenshot };

    // The name in log lines: "translate", "screenshot".
    static std::string_view name(Gesture gesture);

    // The notification posted each time a gesture fires; its object is the Gesture.
    static constexpr const char* kShortcutFired = "TraluneShortcutFired";

    // Keeps the monitors from firing, and resets their hold state on every keyboard event, for
    // as long as it exists. The shortcut recorder holds one while it records.
    class Suspension {
    public:
        Suspension();
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;
    };
    static bool isSuspended();

    // Reads the settings from the application's preferences.
    InputMonitor(EventTaps& taps, MainQueue& main);
    // `taps`, `main` and `settings` must outlive the monitor.
    InputMonitor(EventTaps& taps, MainQueue& main, const InputSettings& settings);
    ~InputMonitor();
    InputMonitor(const InputMonitor&) = delete;
    InputMonitor& operator=(const InputMonitor&) = delete;

    void setDelegate(InputMonitorDelegate* delegate);

    // True when the keyboard, click and move taps all exist afterwards.
    bool start();
    void stop();

    bool tracksPointer() const { return tracksPointer_; }
    void setTracksPointer(bool tracks);

    // The keyboard tap and the click tap while running; empty when stopped.
    const std::vector<std::shared_ptr<EventTap>>& taps() const { return taps_; }
    const std::shared_ptr<EventTap>& moveTap() const { return moveTap_; }

    // Keys the delegate may swallow through keyPressed right now (the popup's keys while it is
    // shown). A platform that must reserve keys ahead reserves these and the press shortcuts.
    void setClaimedKeys(std::vector<SwallowableKey> keys);
    // Tells the platform the swallowable keys again; call after the shortcuts change.
    void refreshSwallowableKeys();

    // The recognition state, for diagnostics and tests.
    bool chordDown() const { return chordDown_; }
    std::optional<Gesture> pending() const { return pending_; }
    bool tainted() const { return tainted_; }
    bool holding() const { return holding_; }

private:
    struct Shortcuts {
        std::array<std::pair<Gesture, std::optional<Shortcut>>, 2> entries;
        std::optional<Gesture> holdGesture(std::uint64_t flags, Shortcut::Modifiers set) const;
        std::optional<Gesture> pressed(std::int64_t keyCode, std::uint64_t flags) const;
        bool holdsContain(Shortcut::Modifiers set) const;
    };

    Shortcuts currentShortcuts() const;
    std::shared_ptr<EventTap> addTap(TapEventMask mask, TapOptions options);
    TapDecision handle(const TapEvent& event);
    TapDecision keyDown(const TapEvent& event);
    void flagsChanged(std::uint64_t flags);
    void startHoldTimer();
    void fire(Gesture gesture, bool pressed);
    void endHold();
    void taint();
    // Returns whether a hold lasted; the caller tells the delegate.
    bool resetHold();
    void enableTaps();
    void setMoveTapEnabled(bool enabled);
    void teardown();
    InputMonitorDelegate* liveDelegate() const;
    std::vector<SwallowableKey> swallowableKeys() const;
    static void suspensionChanged();

    EventTaps& port_;
    MainQueue& main_;
    const InputSettings& settings_;
    Logger log_{"input"};

    InputMonitorDelegate* delegate_ = nullptr;
    std::weak_ptr<void> delegateAlive_;
    std::vector<std::shared_ptr<EventTap>> taps_;
    std::vector<std::shared_ptr<EventTapSource>> sources_;
    std::shared_ptr<EventTap> moveTap_;
    bool tracksPointer_ = false;
    bool chordDown_ = false;
    std::optional<Gesture> pending_;
    bool tainted_ = false;
    bool holding_ = false;
    ScopedTimer holdTimer_;

    bool filtersEveryKey_ = true;
    std::vector<SwallowableKey> claimedKeys_;
    std::vector<SwallowableKey> toldSwallowable_;
};

}  // namespace tralune
