#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/input/Shortcut.h"

namespace tralune {

class SymbolicHotKeys;
class SystemDefaults;

// What the system itself already does with a key combination, and with the fn key. Everything is
// read afresh on each question; a failure to read counts as no conflict, and as "a system
// feature" for the fn key. Main thread only.
class SystemShortcuts {
public:
    SystemShortcuts() = delete;

    struct Conflict {
        std::optional<std::string> name;  // the system feature, when it is one that can be named
        bool operator==(const Conflict&) const = default;
    };

    static std::optional<Conflict> conflict(std::int64_t keyCode, Shortcut::Modifiers modifiers);
    static std::optional<std::string> fnKeyUsage();

    // The sources the questions are answered from. None installed: nothing can be read.
    static void install(std::shared_ptr<const SymbolicHotKeys> hotKeys,
                        std::shared_ptr<const SystemDefaults> defaults);

    // The domains and keys read through `SystemDefaults`.
    static constexpr std::string_view kHotKeysSuite = "com.apple.symbolichotkeys";
    static constexpr std::string_view kHotKeysKey = "AppleSymbolicHotKeys";
    static constexpr std::string_view kToolboxSuite = "com.apple.HIToolbox";
    static constexpr std::string_view kFnUsageKey = "AppleFnUsageType";

private:
    static std::optional<std::string> name(std::int64_t keyCode, Shortcut::Modifiers modifiers);
};

}  // namespace tralune
