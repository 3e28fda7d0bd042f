#include "core/input/InputMonitor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/input/PreferencesInputSettings.h"
#include "core/runtime/NotificationCenter.h"

namespace tralune {

namespace {

using Modifiers = Shortcut::Modifiers;

// Main thread only, like the monitors themselves.
int suspensionCount = 0;
std::vector<InputMonitor*>& runningMonitors() {
    static std::vector<InputMonitor*> list;
    return list;
}

void addRunning(InputMonitor* monitor) {
    auto& list = runningMonitors();
    if (std::find(list.begin(), list.end(), monitor) == list.end()) list.push_back(monitor);
}
void removeRunning(InputMonitor* monitor) {
    std::erase(runningMonitors(), monitor);
}

constexpr TapEventMask kKeyboardMask =
    maskBit(TapEventType::keyDown) | maskBit(TapEventType::flagsChanged);
constexpr TapEventMask kClickMask = maskBit(TapEventType::leftMouseDown) |
                                    maskBit(TapEventType::rightMouseDown) |
                                    maskBit(TapEventType::otherMouseDown);
constexpr TapEventMask kMoveMask =
    maskBit(TapEventType::mouseMoved) | maskBit(TapEventType::leftMouseDragged);

}  // namespace

std::string_view InputMonitor::name(Gesture gesture) {
    return gesture == Gesture::translate ? "translate" : "screenshot";
}

InputMonitor::Suspension::Suspension() {
    if (++suspensionCount == 1) suspensionChanged();
}
InputMonitor::Suspension::~Suspension() {
    if (--suspensionCount == 0) suspensionChanged();
}
bool InputMonitor::isSuspended() {
    return suspensionCount > 0;
}

void InputMonitor::suspensionChanged() {
    const auto monitors = runningMonitors();
    for (auto* monitor : monitors) monitor->refreshSwallowableKeys();
}

InputMonitor::InputMonitor(EventTaps& taps, MainQueue& main)
    : InputMonitor(taps, main, PreferencesInputSettings::shared()) {}

InputMonitor::InputMonitor(EventTaps& taps, MainQueue& main, const InputSettings& settings)
    : port_(taps), main_(main), settings_(settings) {}

InputMonitor::~InputMonitor() {
    // The owner is going away: nobody is told that a hold ended.
    delegate_ = nullptr;
    delegateAlive_.reset();
    teardown();
}

void InputMonitor::setDelegate(InputMonitorDelegate* delegate) {
    delegate_ = delegate;
    delegateAlive_ = delegate ? delegate->delegateLifetime().watch() : std::weak_ptr<void>();
}

InputMonitorDelegate* InputMonitor::liveDelegate() const {
    return delegate_ && !delegateAlive_.expired() ? delegate_ : nullptr;
}

// ---- Taps ---------------------------------------------------------------------------------

bool InputMonitor::start() {
    if (!taps_.empty()) {
        enableTaps();
        if (std::all_of(taps_.begin(), taps_.end(), [](auto& t) { return t->isEnabled(); })) {
            return true;
        }
        log_.info("rebuilding event taps");
        stop();
    }
    filtersEveryKey_ = port_.filtersEveryKey();
    auto keyboard = addTap(kKeyboardMask, TapOptions::activeFilter);
    auto click = addTap(kClickMask, TapOptions::listenOnly);
    if (keyboard) taps_.push_back(keyboard);
    if (click) taps_.push_back(click);
    moveTap_ = addTap(kMoveMask, TapOptions::listenOnly);
    if (keyboard && click && moveTap_) {
        setMoveTapEnabled(tracksPointer_ || holding_);
        addRunning(this);
        refreshSwallowableKeys();
        return true;
    }
    stop();
    return false;
}

std::shared_ptr<EventTap> InputMonitor::addTap(TapEventMask mask, TapOptions options) {
    auto tap = port_.createTap(mask, options, [this](const TapEvent& e) { return handle(e); });
    if (!tap) return nullptr;
    auto source = port_.createSource(tap);
    if (!source) {
        tap->invalidate();
        return nullptr;
    }
    sources_.push_back(source);
    port_.addToMainLoop(source);
    tap->setEnabled(true);
    return tap;
}

void InputMonitor::stop() {
    if (resetHold()) {
        if (auto* d = liveDelegate()) d->holdEnded();
    }
    teardown();
}

void InputMonitor::teardown() {
    resetHold();
    for (auto& source : sources_) port_.removeFromMainLoop(source);
    if (moveTap_) moveTap_->invalidate();
    for (auto& tap : taps_) tap->invalidate();
    const bool wasRunning = !taps_.empty() || moveTap_ != nullptr;
    taps_.clear();
    sources_.clear();
    moveTap_.reset();
    removeRunning(this);
    if (wasRunning && !filtersEveryKey_) refreshSwallowableKeys();
}

void InputMonitor::enableTaps() {
    for (auto& tap : taps_) {
        if (!tap->isEnabled()) {
            log_.info("re-enabling a disabled event tap");
            tap->setEnabled(true);
        }
    }
    const bool wanted = tracksPointer_ || holding_;
    if (moveTap_ && moveTap_->isEnabled() != wanted) moveTap_->setEnabled(wanted);
}

void InputMonitor::setMoveTapEnabled(bool enabled) {
    if (moveTap_) moveTap_->setEnabled(enabled);
}

void InputMonitor::setTracksPointer(bool tracks) {
    tracksPointer_ = tracks;
    setMoveTapEnabled(tracksPointer_ || holding_);
}

// ---- Swallowable keys ---------------------------------------------------------------------

void InputMonitor::setClaimedKeys(std::vector<SwallowableKey> keys) {
    claimedKeys_ = std::move(keys);
    refreshSwallowableKeys();
}

std::vector<SwallowableKey> InputMonitor::swallowableKeys() const {
    std::vector<SwallowableKey> keys;
    if (taps_.empty() || isSuspended()) return keys;
    for (const auto& [gesture, shortcut] : currentShortcuts().entries) {
        // A press whose modifiers include fn never fires, so it never swallows.
        if (shortcut && shortcut->keyCode && !shortcut->modifiers.intersects(Modifiers::fn)) {
            keys.push_back({*shortcut->keyCode, shortcut->modifiers, false});
        }
    }
    keys.insert(keys.end(), claimedKeys_.begin(), claimedKeys_.end());
    return keys;
}

void InputMonitor::refreshSwallowableKeys() {
    if (filtersEveryKey_) return;
    auto keys = swallowableKeys();
    if (keys == toldSwallowable_) return;
    toldSwallowable_ = std::move(keys);
    port_.setSwallowableKeys(toldSwallowable_);
}

// ---- Shortcuts ----------------------------------------------------------------------------

InputMonitor::Shortcuts InputMonitor::currentShortcuts() const {
    if (!settings_.isEnabled()) return {};
    return Shortcuts{{{{Gesture::translate, settings_.translateShortcut()},
                       {Gesture::screenshot, settings_.screenshotShortcut()}}}};
}

std::optional<InputMonitor::Gesture> InputMonitor::Shortcuts::holdGesture(std::uint64_t flags,
                                                                          Modifiers set) const {
    for (const auto& [gesture, shortcut] : entries) {
        if (shortcut && shortcut->isHold() && shortcut->modifiers == set &&
            shortcut->sideMatches(flags)) {
            return gesture;
        }
    }
    return std::nullopt;
}

std::optional<InputMonitor::Gesture> InputMonitor::Shortcuts::pressed(std::int64_t keyCode,
                                                                      std::uint64_t flags) const {
    const auto set =
        Modifiers(Modifiers::fromEventFlags(flags).rawValue() & ~Modifiers::fn.rawValue());
    for (const auto& [gesture, shortcut] : entries) {
        if (shortcut && shortcut->keyCode == keyCode && shortcut->modifiers == set) return gesture;
    }
    return std::nullopt;
}

bool InputMonitor::Shortcuts::holdsContain(Modifiers set) const {
    for (const auto& [gesture, shortcut] : entries) {
        if (shortcut && shortcut->isHold() && shortcut->modifiers.contains(set) &&
            shortcut->modifiers != set) {
            return true;
        }
    }
    return false;
}

// ---- Events -------------------------------------------------------------------------------

TapDecision InputMonitor::handle(const TapEvent& event) {
    switch (event.type) {
        case TapEventType::leftMouseDown:
        case TapEventType::rightMouseDown:
        case TapEventType::otherMouseDown:
            if (chordDown_ && !holding_) taint();
            if (auto* d = liveDelegate()) d->mouseDown(port_.pointerLocation());
            return TapDecision::pass;
        case TapEventType::mouseMoved:
        case TapEventType::leftMouseDragged:
            if (auto* d = liveDelegate()) {
                if (holding_) {
                    d->holdMoved(port_.pointerLocation());
                } else {
                    d->pointerMoved(port_.pointerLocation());
                }
            }
            return TapDecision::pass;
        case TapEventType::keyDown:
            if (!filtersEveryKey_) refreshSwallowableKeys();
            if (isSuspended()) {
                if (resetHold()) {
                    if (auto* d = liveDelegate()) d->holdEnded();
                }
                return TapDecision::pass;
            }
            return keyDown(event);
        case TapEventType::flagsChanged:
            if (!filtersEveryKey_) refreshSwallowableKeys();
            if (isSuspended()) {
                if (resetHold()) {
                    if (auto* d = liveDelegate()) d->holdEnded();
                }
                return TapDecision::pass;
            }
            flagsChanged(event.flags);
            return TapDecision::pass;
        case TapEventType::tapDisabledByTimeout:
        case TapEventType::tapDisabledByUserInput:
            enableTaps();
            return TapDecision::pass;
        default:
            return TapDecision::pass;
    }
}

TapDecision InputMonitor::keyDown(const TapEvent& event) {
    const auto gesture = currentShortcuts().pressed(event.keyCode, event.flags);
    if (!gesture) {
        if (chordDown_ && !holding_) taint();
        auto* d = liveDelegate();
        if (!d) return TapDecision::pass;
        const bool swallow =
            d->keyPressed(KeyPress{event.keyCode, (event.flags & eventflags::command) != 0});
        return swallow ? TapDecision::swallow : TapDecision::pass;
    }
    taint();
    if (event.autorepeat == 0) fire(*gesture, true);
    return TapDecision::swallow;
}

void InputMonitor::flagsChanged(std::uint64_t flags) {
    const auto set = Modifiers::fromEventFlags(flags);
    if (set.isEmpty()) {
        if (resetHold()) {
            if (auto* d = liveDelegate()) d->holdEnded();
        }
        return;
    }
    chordDown_ = true;
    const auto shortcuts = currentShortcuts();
    const auto gesture = shortcuts.holdGesture(flags, set);
    if (!gesture) {
        if (holding_) {
            endHold();
        } else if (tainted_) {
            holdTimer_.cancel();
        } else if (shortcuts.holdsContain(set)) {
            pending_.reset();
            holdTimer_.cancel();
        } else {
            taint();
        }
        return;
    }
    if (holding_ && gesture != pending_) {
        endHold();
        return;
    }
    if (tainted_ || gesture == pending_) return;
    pending_ = gesture;
    startHoldTimer();
}

void InputMonitor::startHoldTimer() {
    holdTimer_.cancel();
    double delay = settings_.holdDelay();
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    holdTimer_ = main_.postAfter(seconds(delay), [this] {
        holdTimer_ = ScopedTimer();
        if (chordDown_ && !tainted_ && pending_) fire(*pending_, false);
    });
}

// ---- Gestures -----------------------------------------------------------------------------

void InputMonitor::fire(Gesture gesture, bool pressed) {
    const Point at = port_.pointerLocation();
    log_.debug(std::string(name(gesture)) + " fired, pressed: " + (pressed ? "true" : "false"));
    if (gesture == Gesture::screenshot) {
        taint();
        if (auto* d = liveDelegate()) d->screenshotRequested(at);
    } else if (pressed) {
        if (auto* d = liveDelegate()) d->translateRequested(at);
    } else {
        const bool was = holding_;
        holding_ = true;
        if (!was && moveTap_ && !moveTap_->isEnabled()) moveTap_->setEnabled(true);
        if (auto* d = liveDelegate()) d->holdStarted(at);
    }
    NotificationCenter::defaultCenter().post(kShortcutFired, gesture);
}

void InputMonitor::endHold() {
    holding_ = false;
    setMoveTapEnabled(tracksPointer_);
    taint();
    if (auto* d = liveDelegate()) d->holdEnded();
}

void InputMonitor::taint() {
    tainted_ = true;
    holdTimer_.cancel();
}

bool InputMonitor::resetHold() {
    holdTimer_.cancel();
    chordDown_ = false;
    pending_.reset();
    tainted_ = false;
    const bool was = holding_;
    holding_ = false;
    if (was) setMoveTapEnabled(tracksPointer_);
    return was;
}

}  // namespace tralune
