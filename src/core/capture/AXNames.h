#pragma once

#include <string_view>

// The accessibility interface's attribute, parameter and role names, as the applications
// answer them.
namespace tralune::ax {

inline constexpr std::string_view kRole = "AXRole";
inline constexpr std::string_view kSubrole = "AXSubrole";
inline constexpr std::string_view kValue = "AXValue";
inline constexpr std::string_view kTitle = "AXTitle";
inline constexpr std::string_view kDescription = "AXDescription";
inline constexpr std::string_view kChildren = "AXChildren";
inline constexpr std::string_view kParent = "AXParent";
inline constexpr std::string_view kWindow = "AXWindow";
inline constexpr std::string_view kPosition = "AXPosition";
inline constexpr std::string_view kSize = "AXSize";
inline constexpr std::string_view kNumberOfCharacters = "AXNumberOfCharacters";
inline constexpr std::string_view kManualAccessibility = "AXManualAccessibility";

inline constexpr std::string_view kRangeForPosition = "AXRangeForPosition";
inline constexpr std::string_view kStringForRange = "AXStringForRange";
inline constexpr std::string_view kBoundsForRange = "AXBoundsForRange";
inline constexpr std::string_view kTextMarkerForPosition = "AXTextMarkerForPosition";
inline constexpr std::string_view kParagraphTextMarkerRangeForTextMarker =
    "AXParagraphTextMarkerRangeForTextMarker";
inline constexpr std::string_view kStringForTextMarkerRange = "AXStringForTextMarkerRange";
inline constexpr std::string_view kBoundsForTextMarkerRange = "AXBoundsForTextMarkerRange";

inline constexpr std::string_view kWebAreaRole = "AXWebArea";
inline constexpr std::string_view kGroupRole = "AXGroup";
inline constexpr std::string_view kImageRole = "AXImage";
inline constexpr std::string_view kStaticTextRole = "AXStaticText";
inline constexpr std::string_view kSecureTextFieldSubrole = "AXSecureTextField";

}  // namespace tralune::ax
