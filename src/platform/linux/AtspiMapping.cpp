#include "platform/linux/AtspiMapping.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/capture/AXNames.h"

namespace tralune::linux_desktop::atspi {

namespace {

struct Entry {
    std::string_view atspi;
    AXRoleNames ax;
};

constexpr std::array kRoles{
    Entry{"text", {"AXTextArea", {}}},
    Entry{"document text", {"AXTextArea", {}}},
    Entry{"entry", {"AXTextField", {}}},
    Entry{"password text", {"AXTextField", ax::kSecureTextFieldSubrole}},
    Entry{"paragraph", {ax::kGroupRole, {}}},
    Entry{"section", {ax::kGroupRole, {}}},
    Entry{"panel", {ax::kGroupRole, {}}},
    Entry{"filler", {ax::kGroupRole, {}}},
    Entry{"heading", {"AXHeading", {}}},
    Entry{"link", {"AXLink", {}}},
    Entry{"label", {ax::kStaticTextRole, {}}},
    Entry{"static", {ax::kStaticTextRole, {}}},
    Entry{"caption", {ax::kStaticTextRole, {}}},
    Entry{"image", {ax::kImageRole, {}}},
    Entry{"icon", {ax::kImageRole, {}}},
    Entry{"menu", {"AXMenu", {}}},
    Entry{"popup menu", {"AXMenu", {}}},
    Entry{"menu item", {"AXMenuItem", {}}},
    Entry{"check menu item", {"AXMenuItem", {}}},
    Entry{"radio menu item", {"AXMenuItem", {}}},
    Entry{"tearoff menu item", {"AXMenuItem", {}}},
    Entry{"menu bar", {"AXMenuBar", {}}},
    Entry{"document web", {ax::kWebAreaRole, {}}},
    Entry{"document frame", {"AXDocument", {}}},
    Entry{"frame", {"AXWindow", {}}},
    Entry{"window", {"AXWindow", {}}},
    Entry{"dialog", {"AXWindow", {}}},
    Entry{"alert", {"AXWindow", {}}},
    Entry{"file chooser", {"AXWindow", {}}},
    Entry{"scroll pane", {"AXScrollArea", {}}},
    Entry{"viewport", {"AXScrollArea", {}}},
    Entry{"table cell", {"AXCell", {}}},
    Entry{"list item", {"AXListItem", {}}},
    Entry{"block quote", {"AXBlockquote", {}}},
    Entry{"split pane", {"AXSplitGroup", {}}},
    Entry{"application", {"AXApplication", {}}},
};

constexpr bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The length in UTF-16 units of the code point starting at `i` (an unpaired surrogate is one).
std::size_t unitsAt(std::u16string_view text, std::size_t i) {
    return isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]) ? 2 : 1;
}

}  // namespace

AXRoleNames axRole(std::string_view atspiRoleName) {
    for (const auto& entry : kRoles) {
        if (entry.atspi == atspiRoleName) return entry.ax;
    }
    return {"AXUnknown", {}};
}

std::int64_t utf16Offset(std::u16string_view text, std::int64_t codePointOffset) {
    if (codePointOffset <= 0) return codePointOffset;
    std::size_t unit = 0;
    std::int64_t points = 0;
    while (points < codePointOffset && unit < text.size()) {
        unit += unitsAt(text, unit);
        ++points;
    }
    return static_cast<std::int64_t>(unit) + (codePointOffset - points);
}

std::int64_t codePointOffset(std::u16string_view text, std::int64_t utf16Offset) {
    if (utf16Offset <= 0) return utf16Offset;
    std::size_t unit = 0;
    std::int64_t points = 0;
    while (unit < text.size()) {
        const std::size_t next = unit + unitsAt(text, unit);
        if (static_cast<std::int64_t>(next) > utf16Offset) return points;
        unit = next;
        ++points;
    }
    return points + (utf16Offset - static_cast<std::int64_t>(unit));
}

AXRange utf16Range(std::u16string_view text, std::int64_t startCodePoint,
                   std::int64_t endCodePoint) {
    const std::int64_t start = utf16Offset(text, startCodePoint);
    return {start, std::max<std::int64_t>(0, utf16Offset(text, endCodePoint) - start)};
}

std::int64_t characterAtPoint(std::int64_t offset, std::int64_t characterCount,
                              const std::optional<Rect>& characterExtents, Point point) {
    if (offset < 0 || offset >= characterCount) return -1;
    if (!characterExtents || !characterExtents->contains(point)) return -1;
    return offset;
}

}  // namespace tralune::linux_desktop::atspi
