#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/platform/Accessibility.h"

// The parts of the AT-SPI adapter that need no bus: role names, character offsets and the
// character-at-point rule.
namespace tralune::linux_desktop::atspi {

struct AXRoleNames {
    std::string_view role;
    std::string_view subrole;  // empty when there is none
};

// The accessibility role for an AT-SPI role name as libatspi spells it ("password text",
// "document web"); "AXUnknown" for roles the capture has no use for.
AXRoleNames axRole(std::string_view atspiRoleName);

// AT-SPI counts characters in code points, the port in UTF-16 units. Offsets beyond the text
// continue one unit per code point; negative offsets (AT-SPI's "none") stay as they are. A UTF-16
// offset inside a surrogate pair denotes the character it belongs to.
std::int64_t utf16Offset(std::u16string_view text, std::int64_t codePointOffset);
std::int64_t codePointOffset(std::u16string_view text, std::int64_t utf16Offset);
AXRange utf16Range(std::u16string_view text, std::int64_t startCodePoint,
                   std::int64_t endCodePoint);

// The character under a point: AT-SPI's answer to "offset at point", kept only when it names a
// character of the text whose extents hold the point. Toolkits differ below the last line (GTK
// answers the length, Qt −1) and between lines; all of that is −1, "no character".
std::int64_t characterAtPoint(std::int64_t offset, std::int64_t characterCount,
                              const std::optional<Rect>& characterExtents, Point point);

}  // namespace tralune::linux_desktop::atspi
