#include "platform/linux/X11Input.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <utility>

namespace tralune::linux_desktop {

namespace {

namespace ef = eventflags;

// Enough for the key-downs that can be in flight between the two connections.
constexpr std::size_t kKeptDecisions = 64;

bool wants(TapEventMask mask, TapEventType type) {
    return (mask & maskBit(type)) != 0;
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

struct X11Input::Tap final : EventTap {
    TapEventMask mask = 0;
    TapOptions options = TapOptions::listenOnly;
    TapCallback callback;
    bool enabled = false;
    bool valid = true;
    std::weak_ptr<X11Input*> owner;

    bool isEnabled() const override { return valid && enabled; }
    void setEnabled(bool on) override {
        if (!valid) return;
        if (!on) {
            enabled = false;
            return;
        }
        // A lost recording is started again when a tap is switched back on.
        const auto self = owner.lock();
        enabled = self && (*self)->ensureRecording();
    }
    void invalidate() override {
        valid = false;
        enabled = false;
        callback = nullptr;
    }
};

struct X11Input::Source final : EventTapSource {
    std::weak_ptr<Tap> tap;
};

struct X11Input::FlagsMonitor final : Monitor {
    Handler handler;
};

X11Input::X11Input(const std::string& displayName, FdWatcher watcher)
    : displayName_(displayName),
      watcher_(std::move(watcher)),
      control_(displayName),
      screens_(control_),
      grabs_(control_),
      self_(std::make_shared<X11Input*>(this)) {
    if (!control_.isOpen()) return;
    {
        auto lock = control_.lock();
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(control_.display(), control_.root(), &root, &child, &x, &y, &wx, &wy, &mask);
        keyboard_.setCapsLocked((mask & LockMask) != 0);
    }
}

X11Input::~X11Input() {
    watches_.clear();
    recorder_.reset();
    for (auto& tap : taps_) tap->invalidate();
}

bool X11Input::isAvailable() {
    // A trial start tells whether the server lets this client record. It waits for the first
    // question rather than the constructor: a second connection and its round trips would only
    // delay the program's start.
    if (!std::exchange(tried_, true) && !isRecording()) {
        ensureRecording();
        updateRecording();
    }
    return available_;
}

bool X11Input::isRecording() const {
    return recorder_ && recorder_->isRunning();
}

std::vector<int> X11Input::fileDescriptors() const {
    std::vector<int> fds;
    if (isRecording()) fds.push_back(recorder_->fileDescriptor());
    if (control_.isOpen()) fds.push_back(ConnectionNumber(control_.display()));
    return fds;
}

bool X11Input::ensureRecording() {
    if (isRecording()) return true;
    if (!control_.isOpen()) return false;
    recorder_.reset();
    auto recorder = std::make_unique<X11Recorder>(
        control_, displayName_, [this](const RecordedEvent& event) { onRecorded(event); });
    available_ = recorder->isRunning();
    if (!available_) return false;
    recorder_ = std::move(recorder);
    keyboard_.reset();
    buttonsDown_ = 0;
    replays_.clear();
    if (isNeeded()) watch();
    return true;
}

bool X11Input::isNeeded() const {
    return !attached_.empty() || !monitors_.empty();
}

void X11Input::updateRecording() {
    if (isNeeded()) {
        if (ensureRecording() && watches_.empty()) watch();
        return;
    }
    // Nobody reads it: a recording left running would pile up in the server.
    watches_.clear();
    recorder_.reset();
    parked_.clear();
    decisions_.clear();
}

void X11Input::watch() {
    watches_.clear();
    if (!watcher_) return;
    for (const int fd : fileDescriptors()) {
        watches_.push_back(watcher_(fd, [this] { processPending(); }));
    }
}

void X11Input::processPending() {
    // A callback that runs a nested loop must not re-enter Xlib's reading of the same replies.
    if (processing_) return;
    processing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{processing_};
    if (recorder_ && !recorder_->processPending()) recordingLost();
    grabs_.processPending(
        [this](unsigned xKeyCode, unsigned long time) { onGrabbedKeyDown(xKeyCode, time); });
    // The recording of a grabbed key can trail its grabbed copy.
    if (!parked_.empty() && recorder_ && !recorder_->processPending()) recordingLost();
}

void X11Input::recordingLost() {
    recorder_.reset();
    watches_.clear();
    if (isNeeded()) watch();
    // Nobody can decide about keys still held by a grab: let them through.
    for (const auto& parked : std::exchange(parked_, {}))
        settle(parked.xKeyCode, parked.time, TapDecision::pass);
    decisions_.clear();
    // All off before anyone hears of it: a notice's handler may switch taps on again.
    std::vector<std::shared_ptr<Tap>> told;
    for (const auto& tap : taps_) {
        if (!tap->isEnabled()) continue;
        tap->enabled = false;
        told.push_back(tap);
    }
    for (const auto& tap : told) {
        if (auto callback = tap->callback) {
            callback(TapEvent{TapEventType::tapDisabledByTimeout, 0, keyboard_.flags(), 0});
        }
    }
}

// ---- Events -------------------------------------------------------------------------------

void X11Input::onRecorded(const RecordedEvent& event) {
    using Kind = RecordedEvent::Kind;
    if (event.kind == Kind::keyDown || event.kind == Kind::keyUp) {
        onKey(event);
    } else {
        onPointer(event);
    }
}

void X11Input::onKey(const RecordedEvent& event) {
    const unsigned code = event.detail;
    if (event.kind == RecordedEvent::Kind::keyDown) {
        // A replay already had its decision.
        if (replays_.isReplayPress(code)) return;
        lastKeyDown_ = systemUptime();
        const auto tapEvent = keyboard_.press(code);
        if (!tapEvent) return;
        const auto decision = dispatch(*tapEvent);
        if (tapEvent->type == TapEventType::flagsChanged) {
            notifyMonitors(tapEvent->flags);
            return;
        }
        const auto parked = std::find_if(parked_.begin(), parked_.end(), [&](const Decision& d) {
            return d.xKeyCode == code && d.time == event.time;
        });
        if (parked != parked_.end()) {
            parked_.erase(parked);
            settle(code, event.time, decision);
            return;
        }
        decisions_.push_back({code, event.time, decision});
        if (decisions_.size() > kKeptDecisions) decisions_.pop_front();
        return;
    }
    replays_.released(code);
    const auto tapEvent = keyboard_.release(code);
    if (!tapEvent) return;
    dispatch(*tapEvent);
    if (tapEvent->type == TapEventType::flagsChanged) notifyMonitors(tapEvent->flags);
}

void X11Input::onPointer(const RecordedEvent& event) {
    using Kind = RecordedEvent::Kind;
    const unsigned button = event.detail;
    // Buttons 4–7 are the scroll wheel's steps, not clicks.
    const bool wheel = button >= 4 && button <= 7;
    TapEventType type = TapEventType::mouseMoved;
    switch (event.kind) {
        case Kind::buttonDown:
        case Kind::buttonUp: {
            if (wheel || button >= 32) return;
            const bool down = event.kind == Kind::buttonDown;
            buttonsDown_ = down ? buttonsDown_ | (1u << button) : buttonsDown_ & ~(1u << button);
            if (button == Button1) {
                type = down ? TapEventType::leftMouseDown : TapEventType::leftMouseUp;
            } else if (button == Button3) {
                type = down ? TapEventType::rightMouseDown : TapEventType::rightMouseUp;
            } else {
                type = down ? TapEventType::otherMouseDown : TapEventType::otherMouseUp;
            }
            break;
        }
        case Kind::motion:
            if (buttonsDown_ & (1u << Button1)) {
                type = TapEventType::leftMouseDragged;
            } else if (buttonsDown_ & (1u << Button3)) {
                type = TapEventType::rightMouseDragged;
            }
            break;
        default:
            return;
    }
    dispatch(TapEvent{type, 0, keyboard_.flags(), 0});
}

void X11Input::onGrabbedKeyDown(unsigned xKeyCode, unsigned long time) {
    // Without a recording no decision will come.
    if (!isRecording()) {
        settle(xKeyCode, time, TapDecision::pass);
        return;
    }
    const auto found = std::find_if(decisions_.begin(), decisions_.end(), [&](const Decision& d) {
        return d.xKeyCode == xKeyCode && d.time == time;
    });
    if (found == decisions_.end()) {
        parked_.push_back({xKeyCode, time, TapDecision::pass});
        return;
    }
    const auto decision = found->decision;
    decisions_.erase(decisions_.begin(), found + 1);
    settle(xKeyCode, time, decision);
}

void X11Input::settle(unsigned xKeyCode, unsigned long time, TapDecision decision) {
    // A swallowed key stays with the grab until it goes up.
    if (decision == TapDecision::swallow) return;
    const bool userReleased = grabs_.replay(xKeyCode, time);
    // The user's release may still be on its way through the recording, ahead of the replay.
    replays_.replayed(xKeyCode, userReleased && keyboard_.isDown(xKeyCode) ? 1 : 0);
}

TapDecision X11Input::dispatch(const TapEvent& event) {
    auto decision = TapDecision::pass;
    const auto taps = taps_;
    for (const auto& tap : taps) {
        if (!tap->isEnabled() || !wants(tap->mask, event.type) || !tap->callback) continue;
        const auto callback = tap->callback;
        const auto answer = callback(event);
        if (tap->options == TapOptions::activeFilter && answer == TapDecision::swallow) {
            decision = TapDecision::swallow;
        }
    }
    return decision;
}

void X11Input::notifyMonitors(std::uint64_t flags) {
    const auto monitors = monitors_;
    for (const auto& monitor : monitors) {
        if (monitor->handler) monitor->handler(flags);
    }
}

// ---- EventTaps ----------------------------------------------------------------------------

std::shared_ptr<EventTap> X11Input::createTap(TapEventMask mask, TapOptions options,
                                              TapCallback callback) {
    if (!ensureRecording()) return nullptr;
    auto tap = std::make_shared<Tap>();
    tap->mask = mask;
    tap->options = options;
    tap->callback = std::move(callback);
    tap->owner = self_;
    std::erase_if(taps_, [](const auto& t) { return !t->valid; });
    taps_.push_back(tap);
    return tap;
}

std::shared_ptr<EventTapSource> X11Input::createSource(const std::shared_ptr<EventTap>& tap) {
    auto source = std::make_shared<Source>();
    source->tap = std::static_pointer_cast<Tap>(tap);
    return source;
}

void X11Input::addToMainLoop(const std::shared_ptr<EventTapSource>& source) {
    if (!source || !attached_.insert(source.get()).second) return;
    updateRecording();
}

void X11Input::removeFromMainLoop(const std::shared_ptr<EventTapSource>& source) {
    if (!source || attached_.erase(source.get()) == 0) return;
    updateRecording();
}

Point X11Input::pointerLocation() const {
    return screens_.pointerLocation().value_or(Point{});
}

void X11Input::setSwallowableKeys(const std::vector<SwallowableKey>& keys) {
    grabs_.setKeys(keys);
}

// ---- ModifierFlagsEvents ------------------------------------------------------------------

std::uint64_t X11Input::currentModifierFlags() const {
    return keyboard_.flags();
}

std::shared_ptr<ModifierFlagsEvents::Monitor> X11Input::addMonitor(Scope scope, Handler handler) {
    if (scope != Scope::global || !ensureRecording()) return nullptr;
    auto monitor = std::make_shared<FlagsMonitor>();
    monitor->handler = std::move(handler);
    monitors_.push_back(monitor);
    updateRecording();
    return monitor;
}

void X11Input::removeMonitor(const std::shared_ptr<Monitor>& monitor) {
    std::erase_if(monitors_, [&](const auto& m) { return m == monitor; });
    updateRecording();
}

// ---- InputActivity ------------------------------------------------------------------------

double X11Input::systemUptime() const {
    return monotonicSeconds();
}

double X11Input::secondsSinceLastKeyDown() const {
    if (!lastKeyDown_) return std::numeric_limits<double>::max();
    return systemUptime() - *lastKeyDown_;
}

}  // namespace tralune::linux_desktop
