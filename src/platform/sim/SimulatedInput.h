#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/input/KeyCodes.h"
#include "core/input/Shortcut.h"
#include "core/platform/Clock.h"
#include "core/platform/EventTaps.h"
#include "core/platform/InputActivity.h"
#include "core/platform/ModifierFlagsEvents.h"

namespace tralune::sim {

enum class KeySide { left, right };
enum class MouseButton { left, right, other };

// A keyboard and a mouse that a test drives. Events go, in order, to the enabled taps that
// want them, then to the flag monitors, then (unless a filter swallowed them) to the front
// application. Everything it did is recorded for the test to check.
class SimulatedInput final : public EventTaps, public ModifierFlagsEvents, public InputActivity {
public:
    explicit SimulatedInput(const Clock& clock);
    ~SimulatedInput() override;

    // ---- EventTaps
    std::shared_ptr<EventTap> createTap(TapEventMask mask, TapOptions options,
                                        TapCallback callback) override;
    std::shared_ptr<EventTapSource> createSource(const std::shared_ptr<EventTap>& tap) override;
    void addToMainLoop(const std::shared_ptr<EventTapSource>& source) override;
    void removeFromMainLoop(const std::shared_ptr<EventTapSource>& source) override;
    Point pointerLocation() const override { return pointer_; }
    bool filtersEveryKey() const override { return filtersEveryKey_; }
    void setSwallowableKeys(const std::vector<SwallowableKey>& keys) override;

    // ---- ModifierFlagsEvents
    std::uint64_t currentModifierFlags() const override { return eventFlags(); }
    std::shared_ptr<Monitor> addMonitor(Scope scope, Handler handler) override;
    void removeMonitor(const std::shared_ptr<Monitor>& monitor) override;

    // ---- InputActivity
    double systemUptime() const override;
    double secondsSinceLastKeyDown() const override;

    // ---- Setting up the platform
    // False: like a desktop that can only swallow keys reserved ahead (setSwallowableKeys).
    void setFiltersEveryKey(bool every) { filtersEveryKey_ = every; }
    // As without permission to watch input: no tap can be made.
    void setRefusesTaps(bool refuses) { refusesTaps_ = refuses; }
    void setRefusesSources(bool refuses) { refusesSources_ = refuses; }
    // Whether this application is the active one (local or global flag monitors hear changes).
    void setApplicationActive(bool active) { applicationActive_ = active; }
    // False: like a keyboard whose events do not tell the left and right modifier keys apart.
    void setReportsSides(bool reports) { reportsSides_ = reports; }
    // The application in front; receives every event that no filter swallowed.
    void setFrontApplication(std::function<void(const TapEvent&)> receiver) {
        front_ = std::move(receiver);
    }

    // ---- Typing
    // `modifier` is one member of Shortcut::Modifiers; fn has no side.
    void pressModifier(Shortcut::Modifiers modifier, KeySide side = KeySide::left);
    void releaseModifier(Shortcut::Modifiers modifier, KeySide side = KeySide::left);
    void releaseAllModifiers();

    struct KeyOptions {
        int repeats = 0;                // auto-repeat key-downs after the first
        std::uint64_t extraFlags = 0;   // e.g. the Fn flag the system sets on arrows
        bool consumedBySystem = false;  // a system shortcut takes it before any tap or app
    };
    // One key-down, its auto-repeats, then the key-up.
    void typeKey(keys::KeyCode key, KeyOptions options);
    void typeKey(keys::KeyCode key) { typeKey(key, KeyOptions{}); }

    void click(MouseButton button = MouseButton::left);
    void moveTo(Point to);
    void dragTo(Point to);
    void setPointer(Point at) { pointer_ = at; }

    // The system switches a tap off and sends it the notice (timeout or user input).
    void disableTap(const std::shared_ptr<EventTap>& tap,
                    TapEventType notice = TapEventType::tapDisabledByTimeout);
    // The system switches a tap off and says nothing.
    void disableTapSilently(const std::shared_ptr<EventTap>& tap);
    // The tap goes off and cannot be switched on again; only a new tap helps.
    void jamTap(const std::shared_ptr<EventTap>& tap);

    // ---- What happened
    std::uint64_t flags() const { return eventFlags(); }
    const std::vector<TapEvent>& swallowed() const { return swallowed_; }
    const std::vector<TapEvent>& delivered() const { return delivered_; }
    // Key-downs a filter wanted to swallow but that were not reserved, so they went on.
    const std::vector<TapEvent>& unreservedSwallows() const { return unreserved_; }
    const std::vector<SwallowableKey>& swallowableKeys() const { return swallowable_; }
    // Taps made and not invalidated, and installed flag monitors.
    std::size_t liveTapCount() const;
    std::size_t monitorCount() const;
    void clearRecords();

private:
    struct Tap;
    struct Source;
    struct FlagsMonitor;

    void dispatch(const TapEvent& event);
    bool reserved(const TapEvent& event) const;
    std::uint64_t eventFlags() const;
    void changeModifier(Shortcut::Modifiers modifier, KeySide side, bool down);

    const Clock& clock_;
    std::vector<std::shared_ptr<Tap>> taps_;
    std::vector<std::shared_ptr<FlagsMonitor>> monitors_;
    std::function<void(const TapEvent&)> front_;
    Point pointer_;
    std::uint64_t flags_ = 0;
    MonoTime lastKeyDown_{};
    bool anyKeyDown_ = false;

    bool filtersEveryKey_ = true;
    bool refusesTaps_ = false;
    bool refusesSources_ = false;
    bool applicationActive_ = false;
    bool reportsSides_ = true;

    std::vector<SwallowableKey> swallowable_;
    std::vector<TapEvent> swallowed_;
    std::vector<TapEvent> delivered_;
    std::vector<TapEvent> unreserved_;
};

}  // namespace tralune::sim
