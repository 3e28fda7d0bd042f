#include "platform/linux/GnomeAccelerators.h"

#include <algorithm>
#include <cctype>

#include "core/input/KeyCodes.h"

namespace tralune::linux_desktop {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::optional<std::int64_t> modifierBit(std::string_view name) {
    const std::string n = lower(name);
    if (n == "shift") return classicmodifiers::shift;
    if (n == "control" || n == "ctrl" || n == "ctl" || n == "primary")
        return classicmodifiers::control;
    if (n == "alt" || n == "mod1") return classicmodifiers::option;
    if (n == "super" || n == "mod4") return classicmodifiers::command;
    if (n == "release") return 0;  // fires on key up; the keys are still taken
    return std::nullopt;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// One quoted GVariant string starting at text[i]; advances i past it.
std::optional<std::string> quoted(std::string_view text, std::size_t& i) {
    if (i >= text.size() || (text[i] != '\'' && text[i] != '"')) return std::nullopt;
    const char quote = text[i++];
    std::string out;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == quote) return out;
        if (c == '\\') {
            if (i >= text.size()) return std::nullopt;
            out += text[i++];
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Accelerator> parseAccelerator(std::string_view text) {
    text = trimmed(text);
    std::int64_t modifiers = 0;
    while (!text.empty() && text.front() == '<') {
        const auto close = text.find('>');
        if (close == std::string_view::npos) return std::nullopt;
        const auto bit = modifierBit(text.substr(1, close - 1));
        if (!bit) return std::nullopt;
        modifiers |= *bit;
        text.remove_prefix(close + 1);
    }
    if (text.empty() || text == "disabled") return std::nullopt;
    const auto keyCode = keys::keyCodeForKeysymName(text);
    if (!keyCode) return std::nullopt;
    return Accelerator{*keyCode, modifiers};
}

std::optional<std::vector<std::string>> parseStringValues(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with("@as")) text = trimmed(text.substr(3));
    std::size_t i = 0;
    if (!text.empty() && (text.front() == '\'' || text.front() == '"')) {
        auto single = quoted(text, i);
        if (!single || !trimmed(text.substr(i)).empty()) return std::nullopt;
        return std::vector<std::string>{*single};
    }
    if (text.empty() || text.front() != '[' || text.back() != ']') return std::nullopt;
    std::vector<std::string> values;
    i = 1;
    const std::size_t end = text.size() - 1;
    for (;;) {
        while (i < end && (text[i] == ' ' || text[i] == ',')) ++i;
        if (i >= end) break;
        auto item = quoted(text, i);
        if (!item) return std::nullopt;
        values.push_back(std::move(*item));
    }
    return values;
}

std::optional<SettingLine> parseSettingLine(std::string_view line) {
    const auto first = line.find(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = line.find(' ', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    return SettingLine{std::string(line.substr(0, first)),
                       std::string(line.substr(first + 1, second - first - 1)),
                       std::string(line.substr(second + 1))};
}

}  // namespace tralune::linux_desktop
