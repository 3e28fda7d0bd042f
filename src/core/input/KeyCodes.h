#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The one input vocabulary of Tralune. Shortcuts are stored, compared and shown in it, whatever
// desktop the program runs on: virtual key codes of the ANSI Mac keyboard, the device-independent
// modifier flags of a keyboard event, the device-dependent bits that tell the left key of a
// modifier from the right one, and the classic modifier form of system hot-key lists.
//
// Desktop adapters translate into it. On a PC keyboard Ctrl is Control, Alt is Option and the
// Super (Windows) key is Command.
namespace tralune::keys {

using KeyCode = std::int64_t;

// Letters and the main block (positions of the ANSI layout; the characters are those of US).
inline constexpr KeyCode a = 0, s = 1, d = 2, f = 3, h = 4, g = 5, z = 6, x = 7, c = 8, v = 9;
inline constexpr KeyCode isoSection = 10;
inline constexpr KeyCode b = 11, q = 12, w = 13, e = 14, r = 15, y = 16, t = 17;
inline constexpr KeyCode one = 18, two = 19, three = 20, four = 21, six = 22, five = 23;
inline constexpr KeyCode equal = 24, nine = 25, seven = 26, minus = 27, eight = 28, zero = 29;
inline constexpr KeyCode rightBracket = 30, o = 31, u = 32, leftBracket = 33, i = 34, p = 35;
inline constexpr KeyCode returnKey = 36, l = 37, j = 38, quote = 39, k = 40, semicolon = 41;
inline constexpr KeyCode backslash = 42, comma = 43, slash = 44, n = 45, m = 46, period = 47;
inline constexpr KeyCode tab = 48, space = 49, grave = 50, deleteKey = 51, escape = 53;

// Modifier keys themselves.
inline constexpr KeyCode rightCommand = 54, command = 55, shift = 56, capsLock = 57, option = 58;
inline constexpr KeyCode control = 59, rightShift = 60, rightOption = 61, rightControl = 62;
inline constexpr KeyCode function = 63;

// Keypad.
inline constexpr KeyCode keypadDecimal = 65, keypadMultiply = 67, keypadPlus = 69, keypadClear = 71;
inline constexpr KeyCode keypadDivide = 75, keypadEnter = 76, keypadMinus = 78, keypadEquals = 81;
inline constexpr KeyCode keypad0 = 82, keypad1 = 83, keypad2 = 84, keypad3 = 85, keypad4 = 86;
inline constexpr KeyCode keypad5 = 87, keypad6 = 88, keypad7 = 89, keypad8 = 91, keypad9 = 92;

// Media keys that have codes of their own.
inline constexpr KeyCode volumeUp = 72, volumeDown = 73, mute = 74;

// Function keys.
inline constexpr KeyCode f1 = 122, f2 = 120, f3 = 99, f4 = 118, f5 = 96, f6 = 97, f7 = 98, f8 = 100;
inline constexpr KeyCode f9 = 101, f10 = 109, f11 = 103, f12 = 111, f13 = 105, f14 = 107, f15 = 113;
inline constexpr KeyCode f16 = 106, f17 = 64, f18 = 79, f19 = 80, f20 = 90;

// Navigation.
inline constexpr KeyCode help = 114, home = 115, pageUp = 116, forwardDelete = 117, end = 119;
inline constexpr KeyCode pageDown = 121, leftArrow = 123, rightArrow = 124, downArrow = 125,
                         upArrow = 126;

// Japanese keyboards.
inline constexpr KeyCode jisYen = 93, jisUnderscore = 94, jisKeypadComma = 95, jisEisu = 102,
                         jisKana = 104;

// The key code of an X keysym name as desktop settings write them ("space", "a", "A", "F5",
// "Page_Up", "KP_Enter"); letters in either case. None for names outside the vocabulary.
std::optional<KeyCode> keyCodeForKeysymName(std::string_view name);

// Linux input-event codes (KEY_* of <linux/input-event-codes.h>; X11 key codes are these plus 8).
std::optional<KeyCode> keyCodeForEvdev(int evdevCode);
std::optional<int> evdevForKeyCode(KeyCode keyCode);

}  // namespace tralune::keys

// Modifier flags of a keyboard event.
namespace tralune::eventflags {

// Device-independent: which modifiers are down, whatever their side.
inline constexpr std::uint64_t capsLock = 0x10000;
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
inline constexpr std::uint64_t numericPad = 0x200000;
inline constexpr std::uint64_t help = 0x400000;
inline constexpr std::uint64_t secondaryFn = 0x800000;

// Device-dependent: the low bits, one per physical modifier key.
inline constexpr std::uint64_t leftControl = 0x0001;
inline constexpr std::uint64_t leftShift = 0x0002;
inline constexpr std::uint64_t rightShift = 0x0004;
inline constexpr std::uint64_t leftCommand = 0x0008;
inline constexpr std::uint64_t rightCommand = 0x0010;
inline constexpr std::uint64_t leftOption = 0x0020;
inline constexpr std::uint64_t rightOption = 0x0040;
inline constexpr std::uint64_t rightControl = 0x2000;

}  // namespace tralune::eventflags

// The classic modifier form used by system hot-key lists.
namespace tralune::classicmodifiers {

inline constexpr std::int64_t command = 0x100;
inline constexpr std::int64_t shift = 0x200;
inline constexpr std::int64_t option = 0x800;
inline constexpr std::int64_t control = 0x1000;
inline constexpr std::int64_t fn = 0x20000;

}  // namespace tralune::classicmodifiers
