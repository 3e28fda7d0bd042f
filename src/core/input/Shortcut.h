#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input/KeyCodes.h"

namespace tralune {

class KeyboardLayout;

// The shortcut of one gesture: modifiers held alone (a hold), or modifiers with one ordinary key
// (a press). A hold may be limited to one side of the keyboard; a press ignores the side.
struct Shortcut {
    // A set of modifier keys. Unknown bits of a stored raw value are kept (so the value round-trips
    // and compares as stored) but never shown.
    class Modifiers {
    public:
        constexpr Modifiers() = default;
        constexpr explicit Modifiers(std::int64_t rawValue) : rawValue_(rawValue) {}

        static const Modifiers fn;
        static const Modifiers control;
        static const Modifiers option;
        static const Modifiers shift;
        static const Modifiers command;

        constexpr std::int64_t rawValue() const { return rawValue_; }
        constexpr bool contains(Modifiers m) const {
            return (rawValue_ & m.rawValue_) == m.rawValue_;
        }
        constexpr bool intersects(Modifiers m) const { return (rawValue_ & m.rawValue_) != 0; }
        constexpr bool isEmpty() const { return rawValue_ == 0; }
        constexpr Modifiers operator|(Modifiers m) const {
            return Modifiers(rawValue_ | m.rawValue_);
        }
        constexpr Modifiers operator&(Modifiers m) const {
            return Modifiers(rawValue_ & m.rawValue_);
        }
        constexpr Modifiers& operator|=(Modifiers m) { return *this = *this | m; }
        constexpr bool operator==(const Modifiers&) const = default;

        // The members present, one set each, in display order: fn, control, option, shift, command.
        std::vector<Modifiers> ordered() const;

        // The modifiers of an event's device-independent flags; Caps Lock and the rest are ignored.
        static Modifiers fromEventFlags(std::uint64_t flags);

        // For a single member: its glyph ("⌃", "fn "), spoken name ("Control") and keycap.
        std::string glyph() const;
        std::string spokenName() const;

    private:
        std::int64_t rawValue_ = 0;
    };

    enum class Side { either, left, right };

    struct Keycap {
        std::string symbol;
        std::optional<std::string> name;
        bool operator==(const Keycap&) const = default;
    };

    Modifiers modifiers;
    std::optional<std::int64_t> keyCode;  // none for a hold
    Side side = Side::either;

    bool operator==(const Shortcut&) const = default;

    static Shortcut hold(Modifiers modifiers, Side side = Side::either) {
        return {modifiers, std::nullopt, side};
    }
    static Shortcut press(Modifiers modifiers, std::int64_t keyCode) {
        return {modifiers, keyCode, Side::either};
    }
    bool isHold() const { return !keyCode.has_value(); }

    // Texts. All are user-visible and pass through the text catalogue.
    std::string glyphs() const;    // ⌃⌘, ⌃⌥T, fn ⌃
    std::string title() const;     // Hold ⌃⌘, Hold Left ⌥, ⌃⌥T
    std::string phrase() const;    // Hold ⌃⌘, Press ⌃⌥T
    std::string pointing() const;  // Hold ⌃⌘ and point at any paragraph
    std::string spoken() const;    // Hold Control Command, Control Option T
    std::vector<Keycap> keycaps() const;
    std::string onSide(std::string_view text) const;
    static std::string keyGlyph(std::int64_t keyCode);

    // Whether the device-dependent bits of an event's flags fit the side of this hold.
    bool sideMatches(std::uint64_t flags) const;
    // Which side a set of held modifiers was pressed on (the recorder's
    // `side(pressed:modifiers:)`).
    static Side pressedSide(std::uint64_t flags, Modifiers modifiers);
    // Whether both shortcuts could be set off by the same keys.
    bool overlaps(const Shortcut& other) const;
    // Why this shortcut may not be used, or none. Consults the system's own shortcuts.
    std::optional<std::string> problem() const;

    // F1 to F20: key code to number.
    static const std::map<std::int64_t, int>& functionKeys();

    // The layout that `keyGlyph` asks for the character a key types. None installed: no character.
    static void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout);
};

std::string_view rawValue(Shortcut::Side side);
std::optional<Shortcut::Side> sideFromRawValue(std::string_view raw);

inline constexpr Shortcut::Modifiers Shortcut::Modifiers::fn{1};
inline constexpr Shortcut::Modifiers Shortcut::Modifiers::control{2};
inline constexpr Shortcut::Modifiers Shortcut::Modifiers::option{4};
inline constexpr Shortcut::Modifiers Shortcut::Modifiers::shift{8};
inline constexpr Shortcut::Modifiers Shortcut::Modifiers::command{16};

// The stored form: {"modifiers": 18, "keyCode": 17, "side": "either"}, "keyCode" left out for a
// hold. Decoding needs "modifiers" (an integer) and "side" (one of the three raw values); a
// "keyCode" that is present must be an integer or null.
nlohmann::json encodeShortcut(const Shortcut& shortcut);
std::optional<Shortcut> decodeShortcut(const nlohmann::json& json);

// An optional shortcut as stored text: the object above, or `null` for a gesture switched off.
std::string encodeStoredShortcut(const std::optional<Shortcut>& shortcut);
// None when the text is not a stored optional shortcut; otherwise the decoded value, which is
// itself none for `null`.
std::optional<std::optional<Shortcut>> decodeStoredShortcut(std::string_view text);

}  // namespace tralune

template <>
struct std::hash<tralune::Shortcut> {
    std::size_t operator()(const tralune::Shortcut& s) const noexcept;
};
