#include "core/input/KeyCodes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tralune::keys {

namespace {

struct Named {
    std::string_view name;
    KeyCode code;
};

// Keysym names of the keys that are not single letters. A PC keyboard's Print, Scroll Lock,
// Pause and Insert sit where a Mac keyboard has F13, F14, F15 and Help, and are read as those.
constexpr std::array kKeysyms{
    Named{"0", zero},
    Named{"1", one},
    Named{"2", two},
    Named{"3", three},
    Named{"4", four},
    Named{"5", five},
    Named{"6", six},
    Named{"7", seven},
    Named{"8", eight},
    Named{"9", nine},
    Named{"space", space},
    Named{"Return", returnKey},
    Named{"Tab", tab},
    Named{"ISO_Left_Tab", tab},
    Named{"BackSpace", deleteKey},
    Named{"Escape", escape},
    Named{"Delete", forwardDelete},
    Named{"Home", home},
    Named{"End", end},
    Named{"Page_Up", pageUp},
    Named{"Prior", pageUp},
    Named{"Page_Down", pageDown},
    Named{"Next", pageDown},
    Named{"Left", leftArrow},
    Named{"Right", rightArrow},
    Named{"Up", upArrow},
    Named{"Down", downArrow},
    Named{"Help", help},
    Named{"Insert", help},
    Named{"minus", minus},
    Named{"equal", equal},
    Named{"bracketleft", leftBracket},
    Named{"bracketright", rightBracket},
    Named{"backslash", backslash},
    Named{"semicolon", semicolon},
    Named{"apostrophe", quote},
    Named{"grave", grave},
    Named{"comma", comma},
    Named{"period", period},
    Named{"slash", slash},
    Named{"section", isoSection},
    Named{"F1", f1},
    Named{"F2", f2},
    Named{"F3", f3},
    Named{"F4", f4},
    Named{"F5", f5},
    Named{"F6", f6},
    Named{"F7", f7},
    Named{"F8", f8},
    Named{"F9", f9},
    Named{"F10", f10},
    Named{"F11", f11},
    Named{"F12", f12},
    Named{"F13", f13},
    Named{"F14", f14},
    Named{"F15", f15},
    Named{"F16", f16},
    Named{"F17", f17},
    Named{"F18", f18},
    Named{"F19", f19},
    Named{"F20", f20},
    Named{"Print", f13},
    Named{"Scroll_Lock", f14},
    Named{"Pause", f15},
    Named{"KP_Enter", keypadEnter},
    Named{"KP_0", keypad0},
    Named{"KP_1", keypad1},
    Named{"KP_2", keypad2},
    Named{"KP_3", keypad3},
    Named{"KP_4", keypad4},
    Named{"KP_5", keypad5},
    Named{"KP_6", keypad6},
    Named{"KP_7", keypad7},
    Named{"KP_8", keypad8},
    Named{"KP_9", keypad9},
    Named{"KP_Decimal", keypadDecimal},
    Named{"KP_Multiply", keypadMultiply},
    Named{"KP_Add", keypadPlus},
    Named{"KP_Subtract", keypadMinus},
    Named{"KP_Divide", keypadDivide},
    Named{"KP_Equal", keypadEquals},
    Named{"Num_Lock", keypadClear},
    Named{"XF86AudioRaiseVolume", volumeUp},
    Named{"XF86AudioLowerVolume", volumeDown},
    Named{"XF86AudioMute", mute},
};

// Letters in alphabetical order.
constexpr std::array<KeyCode, 26> kLetters{a, b, c, d, e, f, g, h, i, j, k, l, m,
                                           n, o, p, q, r, s, t, u, v, w, x, y, z};

// Linux input-event codes. Where two event codes give one key code, the first listed is the one
// `evdevForKeyCode` answers.
constexpr std::pair<int, KeyCode> kEvdev[] = {
    {1, escape},
    {2, one},
    {3, two},
    {4, three},
    {5, four},
    {6, five},
    {7, six},
    {8, seven},
    {9, eight},
    {10, nine},
    {11, zero},
    {12, minus},
    {13, equal},
    {14, deleteKey},
    {15, tab},
    {16, q},
    {17, w},
    {18, e},
    {19, r},
    {20, t},
    {21, y},
    {22, u},
    {23, i},
    {24, o},
    {25, p},
    {26, leftBracket},
    {27, rightBracket},
    {28, returnKey},
    {29, control},
    {30, a},
    {31, s},
    {32, d},
    {33, f},
    {34, g},
    {35, h},
    {36, j},
    {37, k},
    {38, l},
    {39, semicolon},
    {40, quote},
    {41, grave},
    {42, shift},
    {43, backslash},
    {44, z},
    {45, x},
    {46, c},
    {47, v},
    {48, b},
    {49, n},
    {50, m},
    {51, comma},
    {52, period},
    {53, slash},
    {54, rightShift},
    {55, keypadMultiply},
    {56, option},
    {57, space},
    {58, capsLock},
    {59, f1},
    {60, f2},
    {61, f3},
    {62, f4},
    {63, f5},
    {64, f6},
    {65, f7},
    {66, f8},
    {67, f9},
    {68, f10},
    {69, keypadClear},
    {71, keypad7},
    {72, keypad8},
    {73, keypad9},
    {74, keypadMinus},
    {75, keypad4},
    {76, keypad5},
    {77, keypad6},
    {78, keypadPlus},
    {79, keypad1},
    {80, keypad2},
    {81, keypad3},
    {82, keypad0},
    {83, keypadDecimal},
    {86, isoSection},
    {87, f11},
    {88, f12},
    {89, jisUnderscore},
    {96, keypadEnter},
    {97, rightControl},
    {98, keypadDivide},
    {100, rightOption},
    {102, home},
    {103, upArrow},
    {104, pageUp},
    {105, leftArrow},
    {106, rightArrow},
    {107, end},
    {108, downArrow},
    {109, pageDown},
    {111, forwardDelete},
    {113, mute},
    {114, volumeDown},
    {115, volumeUp},
    {117, keypadEquals},
    {121, jisKeypadComma},
    {124, jisYen},
    {125, command},
    {126, rightCommand},
    {138, help},
    {183, f13},
    {184, f14},
    {185, f15},
    {186, f16},
    {187, f17},
    {188, f18},
    {189, f19},
    {190, f20},
    {464, function},
    // PC keys read as their Mac counterparts.
    {99, f13},
    {70, f14},
    {119, f15},
    {110, help},
};

}  // namespace

std::optional<KeyCode> keyCodeForKeysymName(std::string_view name) {
    if (name.size() == 1) {
        const char ch = name[0];
        if (ch >= 'a' && ch <= 'z') return kLetters[static_cast<std::size_t>(ch - 'a')];
        if (ch >= 'A' && ch <= 'Z') return kLetters[static_cast<std::size_t>(ch - 'A')];
    }
    for (const Named& entry : kKeysyms) {
        if (entry.name == name) return entry.code;
    }
    return std::nullopt;
}

std::optional<KeyCode> keyCodeForEvdev(int evdevCode) {
    for (const auto& [event, code] : kEvdev) {
        if (event == evdevCode) return code;
    }
    return std::nullopt;
}

std::optional<int> evdevForKeyCode(KeyCode keyCode) {
    for (const auto& [event, code] : kEvdev) {
        if (code == keyCode) return event;
    }
    return std::nullopt;
}

}  // namespace tralune::keys
