#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace tralune {

// One entry of the system's list of keyboard shortcuts. A value that is missing, or not of the
// expected type, is none.
struct SymbolicHotKey {
    std::optional<std::int64_t> keyCode;  // in the canonical key-code vocabulary
    std::optional<std::int64_t>
        modifiers;  // classic form: ⌘ 0x100, ⇧ 0x200, ⌥ 0x800, ⌃ 0x1000, fn 0x20000
    std::optional<bool> enabled;
};

// Port: the keyboard shortcuts the system itself handles.
class SymbolicHotKeys {
public:
    virtual ~SymbolicHotKeys() = default;
    // The list, in the system's order; none when it cannot be read.
    virtual std::optional<std::vector<SymbolicHotKey>> copySymbolicHotKeys() const = 0;
};

// Port: read-only access to the system's own preference domains ("suites"), whose values may be
// nested lists and dictionaries. Nothing is ever written through it.
class SystemDefaults {
public:
    virtual ~SystemDefaults() = default;
    // The value under `key` in the domain `suite`; none when the domain or the key is missing.
    virtual std::optional<nlohmann::json> object(std::string_view suite,
                                                 std::string_view key) const = 0;
};

}  // namespace tralune
