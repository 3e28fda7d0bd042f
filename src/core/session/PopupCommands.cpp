// The keys and clicks that steer an open popup, and its commands.
#include <array>

#include "core/input/KeyCodes.h"
#include "core/session/TraluneController.h"

namespace tralune {

namespace {

// ⌘1 to ⌘9 on the main keyboard, in order (the digit keys are not in numeric order).
constexpr std::array<keys::KeyCode, 9> kDigitKeys{keys::one,   keys::two,   keys::three,
                                                  keys::four,  keys::five,  keys::six,
                                                  keys::seven, keys::eight, keys::nine};

}  // namespace

bool TraluneController::pointerNear() const {
    if (holding_) return true;
    Rect zone = popup_->anchor();
    if (auto frame = popup_->panelFrame()) zone = frame->unite(zone);
    return zone.insetBy(-kNearZoneMargin, -kNearZoneMargin).contains(mouseLocation());
}

// A desktop that cannot filter every key swallows only keys reserved ahead: these are the keys
// keyPressed may consume now. Without them Esc and Tab would also reach the application. Keys
// are reserved with the modifier sets that matter rather than with any modifiers: a desktop
// whose window manager owns one combination (Alt+Esc) refuses an any-modifier reservation.
void TraluneController::updateClaimedKeys() {
    const Shortcut::Modifiers plain{}, shift = Shortcut::Modifiers::shift;
    std::vector<SwallowableKey> claimed;
    auto claim = [&](keys::KeyCode code, std::initializer_list<Shortcut::Modifiers> sets) {
        for (const auto& modifiers : sets) claimed.push_back({code, modifiers, false});
    };
    if (regionOnScreen()) {
        for (const auto code : {keys::returnKey, keys::keypadEnter, keys::escape})
            claim(code, {plain, shift});
    } else if (popup_->isVisible()) {
        claim(keys::escape, {plain, shift});
        claim(keys::tab, {plain, shift});
        for (const auto code : {keys::c, keys::r}) claim(code, {Shortcut::Modifiers::command});
        for (const auto code : kDigitKeys) claim(code, {Shortcut::Modifiers::command});
    }
    monitor_->setClaimedKeys(std::move(claimed));
}

bool TraluneController::keyPressed(const KeyPress& key) {
    const keys::KeyCode code = key.keyCode;
    if (regionOnScreen()) {
        if (code == keys::returnKey || code == keys::keypadEnter) {
            confirmRegion();
            return true;
        }
        if (code == keys::escape) {
            cancelRegion();
            return true;
        }
        return false;
    }
    if (!popup_->isVisible()) return false;
    if (code == keys::escape) {
        dismissPopup("escape");
        return true;
    }

    const bool near = pointerNear();
    auto& model = popup_->model();
    if (near && code == keys::tab) {
        // ⌘Tab stays the system's application switcher.
        if (key.commandDown) return false;
        cycleLanguage();
        return true;
    }
    if (key.commandDown) {
        if (!near) return false;  // the front application's own shortcut
        if (code == keys::c) {
            if (model.text.get().empty()) return false;
            copyTranslation();
            return true;
        }
        if (code == keys::r) {
            const auto selected = model.selected.get();
            if (!selected) return false;
            translate(*selected, true);
            return true;
        }
        for (std::size_t index = 0; index < kDigitKeys.size(); ++index) {
            if (code != kDigitKeys[index]) continue;
            const auto targets = model.targets.get();
            if (index < targets.size()) translate(targets[index], false);
            return true;
        }
        return false;
    }
    // Typing elsewhere: the popup gives way and the keystroke reaches its application.
    if (!holding_) dismissPopup("typing");
    return false;
}

void TraluneController::mouseDown(Point at) {
    if (!popup_->isVisible() || regionOnScreen()) return;
    if (auto frame = popup_->panelFrame(); frame && frame->contains(at)) return;
    if (systemPromptShowing()) return;
    dismissPopup("click outside");
}

void TraluneController::cycleLanguage() {
    auto& model = popup_->model();
    const auto targets = model.targets.get();
    if (targets.size() < 2) return;
    std::ptrdiff_t position = -1;
    if (const auto& selected = model.selected.get()) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i] == *selected) {
                position = static_cast<std::ptrdiff_t>(i);
                break;
            }
        }
    }
    const auto next = static_cast<std::size_t>(position + 1) % targets.size();
    translate(targets[next], false);
}

void TraluneController::copyTranslation() {
    auto& model = popup_->model();
    const std::string text = model.text.get();
    if (text.empty()) return;
    pasteboard_.clearContents();
    pasteboard_.setString(text);
    model.justCopied = true;
    copiedReset_ = main_.postAfter(
        kCopiedFlag, weakly(lifetime_, [this] { popup_->model().justCopied = false; }));
}

}  // namespace tralune
