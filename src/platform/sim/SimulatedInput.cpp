#include "platform/sim/SimulatedInput.h"

#include <algorithm>
#include <limits>

namespace tralune::sim {

namespace ef = eventflags;
using Modifiers = Shortcut::Modifiers;

struct SimulatedInput::Tap final : EventTap {
    TapEventMask mask = 0;
    TapOptions options = TapOptions::listenOnly;
    TapCallback callback;
    bool enabled = false;
    bool valid = true;
    bool attached = false;
    bool jammed = false;

    bool isEnabled() const override { return valid && enabled; }
    void setEnabled(bool on) override { enabled = on && !jammed; }
    void invalidate() override {
        valid = false;
        callback = nullptr;
    }
};

struct SimulatedInput::Source final : EventTapSource {
    std::weak_ptr<Tap> tap;
};

struct SimulatedInput::FlagsMonitor final : Monitor {
    Scope scope = Scope::local;
    Handler handler;
};

namespace {

struct ModifierKey {
    Modifiers member;
    std::uint64_t flag;     // device-independent
    std::uint64_t leftBit;  // device-dependent; 0 when the key has no sides
    std::uint64_t rightBit;
    keys::KeyCode leftCode;
    keys::KeyCode rightCode;
};

constexpr ModifierKey kModifierKeys[] = {
    {Modifiers::fn, ef::secondaryFn, 0, 0, keys::function, keys::function},
    {Modifiers::control, ef::control, ef::leftControl, ef::rightControl, keys::control,
     keys::rightControl},
    {Modifiers::option, ef::option, ef::leftOption, ef::rightOption, keys::option,
     keys::rightOption},
    {Modifiers::shift, ef::shift, ef::leftShift, ef::rightShift, keys::shift, keys::rightShift},
    {Modifiers::command, ef::command, ef::leftCommand, ef::rightCommand, keys::command,
     keys::rightCommand},
};

const ModifierKey* modifierKey(Modifiers member) {
    for (const auto& key : kModifierKeys) {
        if (key.member == member) return &key;
    }
    return nullptr;
}

}  // namespace

SimulatedInput::SimulatedInput(const Clock& clock) : clock_(clock) {}
SimulatedInput::~SimulatedInput() = default;

// ---- Taps ---------------------------------------------------------------------------------

std::shared_ptr<EventTap> SimulatedInput::createTap(TapEventMask mask, TapOptions options,
                                                    TapCallback callback) {
    if (refusesTaps_) return nullptr;
    auto tap = std::make_shared<Tap>();
    tap->mask = mask;
    tap->options = options;
    tap->callback = std::move(callback);
    std::erase_if(taps_, [](const auto& t) { return !t->valid; });
    taps_.push_back(tap);
    return tap;
}

std::shared_ptr<EventTapSource> SimulatedInput::createSource(const std::shared_ptr<EventTap>& tap) {
    if (refusesSources_) return nullptr;
    auto source = std::make_shared<Source>();
    source->tap = std::static_pointer_cast<Tap>(tap);
    return source;
}

void SimulatedInput::addToMainLoop(const std::shared_ptr<EventTapSource>& source) {
    if (auto tap = std::static_pointer_cast<Source>(source)->tap.lock()) tap->attached = true;
}

void SimulatedInput::removeFromMainLoop(const std::shared_ptr<EventTapSource>& source) {
    if (auto tap = std::static_pointer_cast<Source>(source)->tap.lock()) tap->attached = false;
}

void SimulatedInput::setSwallowableKeys(const std::vector<SwallowableKey>& keys) {
    swallowable_ = keys;
}

std::size_t SimulatedInput::liveTapCount() const {
    return static_cast<std::size_t>(
        std::count_if(taps_.begin(), taps_.end(), [](const auto& t) { return t->valid; }));
}

void SimulatedInput::disableTap(const std::shared_ptr<EventTap>& tap, TapEventType notice) {
    auto sim = std::static_pointer_cast<Tap>(tap);
    sim->enabled = false;
    if (sim->valid && sim->attached && sim->callback) {
        auto callback = sim->callback;
        callback(TapEvent{notice, 0, eventFlags(), 0});
    }
}

void SimulatedInput::disableTapSilently(const std::shared_ptr<EventTap>& tap) {
    std::static_pointer_cast<Tap>(tap)->enabled = false;
}

void SimulatedInput::jamTap(const std::shared_ptr<EventTap>& tap) {
    auto sim = std::static_pointer_cast<Tap>(tap);
    sim->enabled = false;
    sim->jammed = true;
}

// ---- Flag monitors ------------------------------------------------------------------------

std::shared_ptr<ModifierFlagsEvents::Monitor> SimulatedInput::addMonitor(Scope scope,
                                                                         Handler handler) {
    auto monitor = std::make_shared<FlagsMonitor>();
    monitor->scope = scope;
    monitor->handler = std::move(handler);
    monitors_.push_back(monitor);
    return monitor;
}

void SimulatedInput::removeMonitor(const std::shared_ptr<Monitor>& monitor) {
    std::erase_if(monitors_, [&](const auto& m) { return m == monitor; });
}

std::size_t SimulatedInput::monitorCount() const {
    return monitors_.size();
}

// ---- Activity -----------------------------------------------------------------------------

double SimulatedInput::systemUptime() const {
    return toSeconds(clock_.now().time_since_epoch());
}

double SimulatedInput::secondsSinceLastKeyDown() const {
    if (!anyKeyDown_) return std::numeric_limits<double>::max();
    return toSeconds(clock_.now() - lastKeyDown_);
}

// ---- Typing -------------------------------------------------------------------------------

std::uint64_t SimulatedInput::eventFlags() const {
    constexpr std::uint64_t kDeviceBits = 0xFFFF;
    return reportsSides_ ? flags_ : flags_ & ~kDeviceBits;
}

void SimulatedInput::pressModifier(Modifiers modifier, KeySide side) {
    changeModifier(modifier, side, true);
}
void SimulatedInput::releaseModifier(Modifiers modifier, KeySide side) {
    changeModifier(modifier, side, false);
}

void SimulatedInput::releaseAllModifiers() {
    for (const auto& key : kModifierKeys) {
        if (key.leftBit && (flags_ & key.leftBit)) changeModifier(key.member, KeySide::left, false);
        if (key.rightBit && (flags_ & key.rightBit)) {
            changeModifier(key.member, KeySide::right, false);
        }
        if (!key.leftBit && (flags_ & key.flag)) changeModifier(key.member, KeySide::left, false);
    }
}

void SimulatedInput::changeModifier(Modifiers modifier, KeySide side, bool down) {
    const auto* key = modifierKey(modifier);
    if (!key) return;
    const bool right = side == KeySide::right && key->rightBit != 0;
    if (key->leftBit) {
        const auto bit = right ? key->rightBit : key->leftBit;
        flags_ = down ? flags_ | bit : flags_ & ~bit;
        const bool anySide = (flags_ & (key->leftBit | key->rightBit)) != 0;
        flags_ = anySide ? flags_ | key->flag : flags_ & ~key->flag;
    } else {
        flags_ = down ? flags_ | key->flag : flags_ & ~key->flag;
    }
    dispatch(TapEvent{TapEventType::flagsChanged, right ? key->rightCode : key->leftCode,
                      eventFlags(), 0});
}

void SimulatedInput::typeKey(keys::KeyCode key, KeyOptions options) {
    const auto flags = eventFlags() | options.extraFlags;
    for (int i = 0; i <= options.repeats; ++i) {
        lastKeyDown_ = clock_.now();
        anyKeyDown_ = true;
        if (options.consumedBySystem) continue;
        dispatch(TapEvent{TapEventType::keyDown, key, flags, i == 0 ? 0 : 1});
    }
    if (!options.consumedBySystem) dispatch(TapEvent{TapEventType::keyUp, key, flags, 0});
}

void SimulatedInput::click(MouseButton button) {
    const auto [down, up] =
        button == MouseButton::left
            ? std::pair{TapEventType::leftMouseDown, TapEventType::leftMouseUp}
        : button == MouseButton::right
            ? std::pair{TapEventType::rightMouseDown, TapEventType::rightMouseUp}
            : std::pair{TapEventType::otherMouseDown, TapEventType::otherMouseUp};
    dispatch(TapEvent{down, 0, eventFlags(), 0});
    dispatch(TapEvent{up, 0, eventFlags(), 0});
}

void SimulatedInput::moveTo(Point to) {
    pointer_ = to;
    dispatch(TapEvent{TapEventType::mouseMoved, 0, eventFlags(), 0});
}

void SimulatedInput::dragTo(Point to) {
    pointer_ = to;
    dispatch(TapEvent{TapEventType::leftMouseDragged, 0, eventFlags(), 0});
}

// ---- Delivery -----------------------------------------------------------------------------

bool SimulatedInput::reserved(const TapEvent& event) const {
    if (event.type != TapEventType::keyDown) return false;
    const auto mods =
        Modifiers(Modifiers::fromEventFlags(event.flags).rawValue() & ~Modifiers::fn.rawValue());
    return std::any_of(swallowable_.begin(), swallowable_.end(), [&](const SwallowableKey& k) {
        return k.keyCode == event.keyCode && (k.anyModifiers || k.modifiers == mods);
    });
}

void SimulatedInput::dispatch(const TapEvent& event) {
    bool swallowed = false;
    // A reservation counts as it was when the key went down: a callback that changes the
    // reserved keys (a popup closing on Esc) does not change where this key went.
    const bool wasReserved = reserved(event);
    const auto taps = taps_;  // callbacks may make or invalidate taps
    for (const auto& tap : taps) {
        if (!tap->isEnabled() || !tap->attached || !(tap->mask & maskBit(event.type))) continue;
        auto callback = tap->callback;
        const auto decision = callback(event);
        if (tap->options != TapOptions::activeFilter || decision != TapDecision::swallow) continue;
        if (filtersEveryKey_ || wasReserved) {
            swallowed = true;
            break;
        }
        unreserved_.push_back(event);
    }
    if (event.type == TapEventType::flagsChanged) {
        const auto scope = applicationActive_ ? Scope::local : Scope::global;
        const auto monitors = monitors_;
        for (const auto& monitor : monitors) {
            if (monitor->scope == scope) monitor->handler(event.flags);
        }
    }
    if (swallowed) {
        swallowed_.push_back(event);
        return;
    }
    delivered_.push_back(event);
    if (front_) front_(event);
}

void SimulatedInput::clearRecords() {
    swallowed_.clear();
    delivered_.clear();
    unreserved_.clear();
}

}  // namespace tralune::sim
