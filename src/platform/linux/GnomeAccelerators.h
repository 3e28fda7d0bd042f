#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tralune::linux_desktop {

// A desktop key binding in the canonical vocabulary: key code and classic modifiers.
struct Accelerator {
    std::int64_t keyCode;
    std::int64_t classicModifiers;
    bool operator==(const Accelerator&) const = default;
};

// Parses a GTK accelerator such as "<Super>space" or "<Primary><Alt>t". Super is ⌘, Alt ⌥,
// Control (or Primary) ⌃. None for an empty or disabled binding, a modifier without a Mac
// counterpart (Meta, Hyper) or a key outside the vocabulary.
std::optional<Accelerator> parseAccelerator(std::string_view text);

// The strings of a GSettings value as `gsettings` prints it: 'one' or ['a', 'b'] or @as [].
// None when the value is not a string or a list of strings.
std::optional<std::vector<std::string>> parseStringValues(std::string_view text);

// One line of `gsettings list-recursively`: schema, key and value text.
struct SettingLine {
    std::string schema;
    std::string key;
    std::string value;
};
std::optional<SettingLine> parseSettingLine(std::string_view line);

}  // namespace tralune::linux_desktop
