#include "platform/sim/UsKeyboardLayout.h"

#include <map>

namespace tralune::sim {

namespace {
const std::map<keys::KeyCode, std::string>& table() {
    using namespace keys;
    static const std::map<KeyCode, std::string> characters{
        {a, "a"},
        {b, "b"},
        {c, "c"},
        {d, "d"},
        {e, "e"},
        {f, "f"},
        {g, "g"},
        {h, "h"},
        {i, "i"},
        {j, "j"},
        {k, "k"},
        {l, "l"},
        {m, "m"},
        {n, "n"},
        {o, "o"},
        {p, "p"},
        {q, "q"},
        {r, "r"},
        {s, "s"},
        {t, "t"},
        {u, "u"},
        {v, "v"},
        {w, "w"},
        {x, "x"},
        {y, "y"},
        {z, "z"},
        {zero, "0"},
        {one, "1"},
        {two, "2"},
        {three, "3"},
        {four, "4"},
        {five, "5"},
        {six, "6"},
        {seven, "7"},
        {eight, "8"},
        {nine, "9"},
        {minus, "-"},
        {equal, "="},
        {leftBracket, "["},
        {rightBracket, "]"},
        {backslash, "\\"},
        {semicolon, ";"},
        {quote, "'"},
        {grave, "`"},
        {comma, ","},
        {period, "."},
        {slash, "/"},
        {isoSection, "§"},
        // Keys that type white space or control characters.
        {space, " "},
        {tab, "\t"},
        {returnKey, "\r"},
        {keypadEnter, "\x03"},
        {escape, "\x1b"},
        {deleteKey, "\x08"},
        {keypadDecimal, "."},
        {keypadMultiply, "*"},
        {keypadPlus, "+"},
        {keypadDivide, "/"},
        {keypadMinus, "-"},
        {keypadEquals, "="},
        {keypad0, "0"},
        {keypad1, "1"},
        {keypad2, "2"},
        {keypad3, "3"},
        {keypad4, "4"},
        {keypad5, "5"},
        {keypad6, "6"},
        {keypad7, "7"},
        {keypad8, "8"},
        {keypad9, "9"},
    };
    return characters;
}
}  // namespace

std::optional<std::string> UsKeyboardLayout::characters(keys::KeyCode keyCode) const {
    const auto& characters = table();
    if (auto it = characters.find(keyCode); it != characters.end()) return it->second;
    return std::nullopt;
}

}  // namespace tralune::sim
