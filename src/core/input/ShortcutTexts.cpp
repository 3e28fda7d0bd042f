// How a shortcut is shown, spoken and judged.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <numeric>

#include "core/input/Shortcut.h"
#include "core/input/SystemShortcuts.h"
#include "core/platform/KeyboardLayout.h"
#include "core/runtime/TextUtil.h"
#include "core/runtime/Texts.h"

namespace tralune {

using Modifiers = Shortcut::Modifiers;

namespace {

std::shared_ptr<const KeyboardLayout>& installedLayout() {
    static std::shared_ptr<const KeyboardLayout> layout;
    return layout;
}

// Keys shown by a symbol rather than by the character they type.
struct KeyName {
    std::int64_t keyCode;
    std::string_view glyph;
    bool glyphLocalized;
    std::string_view spoken;
    bool spokenLocalized;
};
constexpr std::array<KeyName, 15> kKeyNames{{
    {keys::returnKey, "⏎", false, "Return", false},
    {keys::keypadEnter, "⌤", false, "Enter", false},
    {keys::tab, "⇥", false, "Tab", false},
    {keys::space, "Space", true, "Space", true},
    {keys::deleteKey, "⌫", false, "Delete", false},
    {keys::forwardDelete, "⌦", false, "Forward Delete", true},
    {keys::escape, "esc", false, "Escape", false},
    {keys::leftArrow, "←", false, "Left Arrow", true},
    {keys::rightArrow, "→", false, "Right Arrow", true},
    {keys::downArrow, "↓", false, "Down Arrow", true},
    {keys::upArrow, "↑", false, "Up Arrow", true},
    {keys::home, "↖", false, "Home", false},
    {keys::end, "↘", false, "End", false},
    {keys::pageUp, "⇞", false, "Page Up", false},
    {keys::pageDown, "⇟", false, "Page Down", false},
}};

const KeyName* keyName(std::int64_t keyCode) {
    for (const KeyName& entry : kKeyNames) {
        if (entry.keyCode == keyCode) return &entry;
    }
    return nullptr;
}

std::string text(std::string_view source, bool localize) {
    return localize ? localized(source) : std::string(source);
}

// The character the key types on the current layout, upper-cased; none when the layout gives
// nothing or only white space and line breaks.
std::optional<std::string> layoutCharacter(std::int64_t keyCode) {
    const auto& layout = installedLayout();
    if (!layout) return std::nullopt;
    const auto typed = layout->characters(keyCode);
    if (!typed) return std::nullopt;
    if (isWhitespaceOnly(*typed)) return std::nullopt;
    std::string upper;
    icu::UnicodeString::fromUTF8(*typed).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    return upper;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

struct Member {
    Modifiers modifiers;
    std::string_view glyph;
    std::string_view spoken;
    std::string_view keycapSymbol;
    std::optional<std::string_view> keycapName;
};
constexpr std::array<Member, 5> kMembers{{
    {Modifiers::fn, "fn ", "fn", "fn", std::nullopt},
    {Modifiers::control, "⌃", "Control", "⌃", "control"},
    {Modifiers::option, "⌥", "Option", "⌥", "option"},
    {Modifiers::shift, "⇧", "Shift", "⇧", "shift"},
    {Modifiers::command, "⌘", "Command", "⌘", "command"},
}};

const Member* member(Modifiers m) {
    for (const Member& entry : kMembers) {
        if (entry.modifiers == m) return &entry;
    }
    return nullptr;
}

}  // namespace

void Shortcut::setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout) {
    installedLayout() = std::move(layout);
}

std::string Modifiers::glyph() const {
    const Member* m = member(*this);
    return m ? std::string(m->glyph) : std::string();
}

std::string Modifiers::spokenName() const {
    const Member* m = member(*this);
    return m ? localized(m->spoken) : std::string();
}

std::string Shortcut::keyGlyph(std::int64_t keyCode) {
    if (const KeyName* name = keyName(keyCode)) return text(name->glyph, name->glyphLocalized);
    if (auto it = functionKeys().find(keyCode); it != functionKeys().end())
        return "F" + std::to_string(it->second);
    if (auto character = layoutCharacter(keyCode)) return *character;
    return "#" + std::to_string(keyCode);
}

std::string Shortcut::glyphs() const {
    std::string out;
    for (Modifiers m : modifiers.ordered()) out += m.glyph();
    if (keyCode) out += keyGlyph(*keyCode);
    return out;
}

std::string Shortcut::onSide(std::string_view text) const {
    switch (side) {
        case Side::left:
            return localizedFormat("Left %1", {std::string(text)});
        case Side::right:
            return localizedFormat("Right %1", {std::string(text)});
        case Side::either:
            break;
    }
    return std::string(text);
}

std::string Shortcut::title() const {
    if (!isHold()) return glyphs();
    return localizedFormat("Hold %1", {onSide(glyphs())});
}

std::string Shortcut::phrase() const {
    if (isHold()) return title();
    return localizedFormat("Press %1", {glyphs()});
}

std::string Shortcut::pointing() const {
    if (isHold()) return localizedFormat("Hold %1 and point at any paragraph", {onSide(glyphs())});
    return localizedFormat("Point at any paragraph and press %1", {glyphs()});
}

std::string Shortcut::spoken() const {
    std::vector<std::string> words;
    for (Modifiers m : modifiers.ordered()) words.push_back(m.spokenName());
    if (keyCode) {
        const KeyName* name = keyName(*keyCode);
        words.push_back(name ? text(name->spoken, name->spokenLocalized) : keyGlyph(*keyCode));
        return joined(words);
    }
    return localizedFormat("Hold %1", {onSide(joined(words))});
}

std::vector<Shortcut::Keycap> Shortcut::keycaps() const {
    std::vector<Keycap> caps;
    for (Modifiers m : modifiers.ordered()) {
        const Member* entry = member(m);
        caps.push_back(
            {std::string(entry->keycapSymbol),
             entry->keycapName ? std::optional(localized(*entry->keycapName)) : std::nullopt});
    }
    if (keyCode) caps.push_back({keyGlyph(*keyCode), std::nullopt});
    return caps;
}

std::optional<std::string> Shortcut::problem() const {
    if (isHold()) {
        if (modifiers == Modifiers::fn) {
            const auto use = SystemShortcuts::fnKeyUsage();
            if (!use) return std::nullopt;
            return localizedFormat(
                "fn is set to “%1”. In System Settings › Keyboard, set “Press fn key to” to "
                "“Do Nothing”, or try another.",
                {*use});
        }
        if (modifiers == Modifiers::shift) {
            return localized("Holding ⇧ alone would trigger while typing capitals. Try another.");
        }
        return std::nullopt;
    }

    const std::int64_t key = *keyCode;
    if (!functionKeys().contains(key)) {
        if (!modifiers.intersects(Modifiers::control | Modifiers::option | Modifiers::command)) {
            return localized("A combination needs ⌘, ⌥ or ⌃ (except F1 to F20)");
        }
        if (modifiers == Modifiers::command ||
            modifiers == (Modifiers::shift | Modifiers::command)) {
            return localized("⌘ alone would override apps’ own shortcuts. Add ⌥ or ⌃.");
        }
    }
    const bool reserved =
        (modifiers == (Modifiers::option | Modifiers::command) && key == keys::escape) ||
        (modifiers == (Modifiers::control | Modifiers::command) &&
         (key == keys::q || key == keys::f));
    if (reserved) return localized("macOS reserves this shortcut. Try another.");

    const auto conflict = SystemShortcuts::conflict(key, modifiers);
    if (!conflict) return std::nullopt;
    if (conflict->name) {
        return localizedFormat(
            "macOS uses this for “%1”. Turn it off in System Settings › Keyboard › Keyboard "
            "Shortcuts, or try another.",
            {*conflict->name});
    }
    return localized("This conflicts with a system shortcut. Try another.");
}

}  // namespace tralune
