#include "core/runtime/TextLines.h"

namespace tralune {

namespace {
// Length in bytes of the line break starting at `i`, or 0.
std::size_t lineBreakAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) return 2;
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) {
        const auto c2 = static_cast<unsigned char>(s[i + 2]);
        if (c2 == 0xA8 || c2 == 0xA9) return 3;
    }
    return 0;
}
}  // namespace

std::string firstLine(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = lineBreakAt(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        if (i > start) return std::string(text.substr(start, i - start));
        i += n;
        start = i;
    }
    if (start < text.size()) return std::string(text.substr(start));
    return std::string(text);
}

}  // namespace tralune
