#include "core/input/SystemShortcuts.h"

#include <array>
#include <set>

#include "core/platform/SystemHotKeys.h"
#include "core/runtime/Texts.h"

namespace tralune {

using Modifiers = Shortcut::Modifiers;

namespace {

struct Sources {
    std::shared_ptr<const SymbolicHotKeys> hotKeys;
    std::shared_ptr<const SystemDefaults> defaults;
};

Sources& sources() {
    static Sources installed;
    return installed;
}

// A system feature that can be named, with its factory combination.
struct Known {
    int id;
    std::int64_t keyCode;
    Modifiers modifiers;
    std::string_view name;
};

constexpr Modifiers kCommand = Modifiers::command;
constexpr Modifiers kShiftCommand = Modifiers::shift | Modifiers::command;
constexpr Modifiers kControlShiftCommand =
    Modifiers::control | Modifiers::shift | Modifiers::command;
constexpr Modifiers kOptionCommand = Modifiers::option | Modifiers::command;
constexpr Modifiers kControl = Modifiers::control;
constexpr Modifiers kControlOption = Modifiers::control | Modifiers::option;

constexpr std::array<Known, 22> kKnown{{
    {28, keys::three, kShiftCommand, "Save picture of screen as a file"},
    {29, keys::three, kControlShiftCommand, "Copy picture of screen to the clipboard"},
    {30, keys::four, kShiftCommand, "Save picture of selected area as a file"},
    {31, keys::four, kControlShiftCommand, "Copy picture of selected area to the clipboard"},
    {184, keys::five, kShiftCommand, "Screenshot and recording options"},
    {64, keys::space, kCommand, "Show Spotlight search"},
    {65, keys::space, kOptionCommand, "Show Finder search window"},
    {60, keys::space, kControl, "Select the previous input source"},
    {61, keys::space, kControlOption, "Select next source in Input menu"},
    {32, keys::upArrow, kControl, "Mission Control"},
    {33, keys::downArrow, kControl, "Application windows"},
    {79, keys::leftArrow, kControl, "Move left a space"},
    {81, keys::rightArrow, kControl, "Move right a space"},
    {36, keys::f11, Modifiers(), "Show Desktop"},
    {52, keys::d, kOptionCommand, "Turn Dock hiding on/off"},
    {98, keys::slash, kShiftCommand, "Show Help menu"},
    {7, keys::f2, kControl, "Move focus to the menu bar"},
    {8, keys::f3, kControl, "Move focus to the Dock"},
    {9, keys::f4, kControl, "Move focus to active or next window"},
    {10, keys::f5, kControl, "Move focus to the window toolbar"},
    {11, keys::f6, kControl, "Move focus to the floating window"},
    {15, keys::eight, kOptionCommand, "Turn zoom on or off"},
}};

// Keys on which the system sets the Fn modifier by itself.
bool hasImplicitFn(std::int64_t keyCode) {
    using namespace keys;
    static const std::set<std::int64_t> others{leftArrow,     rightArrow, downArrow, upArrow,
                                               home,          end,        pageUp,    pageDown,
                                               forwardDelete, help};
    return Shortcut::functionKeys().contains(keyCode) || others.contains(keyCode);
}

std::int64_t classicForm(Modifiers modifiers) {
    std::int64_t classic = 0;
    if (modifiers.contains(Modifiers::command)) classic |= classicmodifiers::command;
    if (modifiers.contains(Modifiers::shift)) classic |= classicmodifiers::shift;
    if (modifiers.contains(Modifiers::option)) classic |= classicmodifiers::option;
    if (modifiers.contains(Modifiers::control)) classic |= classicmodifiers::control;
    return classic;
}

Modifiers fromEventFlagMasks(std::int64_t masks) {
    Modifiers modifiers;
    if (masks & static_cast<std::int64_t>(eventflags::shift)) modifiers |= Modifiers::shift;
    if (masks & static_cast<std::int64_t>(eventflags::control)) modifiers |= Modifiers::control;
    if (masks & static_cast<std::int64_t>(eventflags::option)) modifiers |= Modifiers::option;
    if (masks & static_cast<std::int64_t>(eventflags::command)) modifiers |= Modifiers::command;
    return modifiers;
}

bool matches(const SymbolicHotKey& entry, std::int64_t keyCode, std::int64_t classic) {
    if (entry.enabled != true || entry.keyCode != keyCode || !entry.modifiers) return false;
    std::int64_t modifiers = *entry.modifiers;
    if (modifiers & classicmodifiers::fn) {
        if (!hasImplicitFn(keyCode)) return false;
        modifiers &= ~classicmodifiers::fn;
    }
    return modifiers == classic;
}

// The combination a user moved a known feature to: "parameters" of exactly three integers,
// the second the key code and the third the event-flag masks.
void applyCurrentBinding(const nlohmann::json& entry, std::int64_t& keyCode, Modifiers& modifiers) {
    if (!entry.is_object()) return;
    const auto value = entry.find("value");
    if (value == entry.end() || !value->is_object()) return;
    const auto parameters = value->find("parameters");
    if (parameters == value->end() || !parameters->is_array() || parameters->size() != 3) return;
    for (const auto& p : *parameters) {
        if (!p.is_number_integer()) return;
    }
    keyCode = (*parameters)[1].get<std::int64_t>();
    modifiers = fromEventFlagMasks((*parameters)[2].get<std::int64_t>());
}

}  // namespace

void SystemShortcuts::install(std::shared_ptr<const SymbolicHotKeys> hotKeys,
                              std::shared_ptr<const SystemDefaults> defaults) {
    sources() = {std::move(hotKeys), std::move(defaults)};
}

std::optional<SystemShortcuts::Conflict> SystemShortcuts::conflict(std::int64_t keyCode,
                                                                   Modifiers modifiers) {
    const auto& hotKeys = sources().hotKeys;
    const auto list = hotKeys ? hotKeys->copySymbolicHotKeys() : std::nullopt;
    if (!list) return std::nullopt;
    const std::int64_t classic = classicForm(modifiers);
    for (const SymbolicHotKey& entry : *list) {
        if (matches(entry, keyCode, classic)) return Conflict{name(keyCode, modifiers)};
    }
    return std::nullopt;
}

std::optional<std::string> SystemShortcuts::name(std::int64_t keyCode, Modifiers modifiers) {
    const auto& defaults = sources().defaults;
    auto stored = defaults ? defaults->object(kHotKeysSuite, kHotKeysKey) : std::nullopt;
    const nlohmann::json table =
        stored && stored->is_object() ? std::move(*stored) : nlohmann::json::object();
    for (const Known& row : kKnown) {
        std::int64_t currentKey = row.keyCode;
        Modifiers currentModifiers = row.modifiers;
        if (const auto entry = table.find(std::to_string(row.id)); entry != table.end()) {
            applyCurrentBinding(*entry, currentKey, currentModifiers);
        }
        if (currentKey == keyCode && currentModifiers == modifiers) return localized(row.name);
    }
    return std::nullopt;
}

std::optional<std::string> SystemShortcuts::fnKeyUsage() {
    const auto& defaults = sources().defaults;
    const auto value = defaults ? defaults->object(kToolboxSuite, kFnUsageKey) : std::nullopt;
    if (value && value->is_number_integer()) {
        switch (value->get<std::int64_t>()) {
            case 0:
                return std::nullopt;
            case 1:
                return localized("Change Input Source");
            case 2:
                return localized("Show Emoji & Symbols");
            case 3:
                return localized("Start Dictation (Press fn Twice)");
            default:
                break;
        }
    }
    return localized("a system feature");
}

}  // namespace tralune
