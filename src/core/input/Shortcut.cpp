#include "core/input/Shortcut.h"

#include <array>
#include <nlohmann/json.hpp>

namespace tralune {

using Modifiers = Shortcut::Modifiers;

namespace {

constexpr std::array<Modifiers, 5> kDisplayOrder{
    Modifiers::fn, Modifiers::control, Modifiers::option, Modifiers::shift, Modifiers::command};

// The device-dependent bits that tell the sides apart. Shift and fn have none: no rule looks at
// their side.
struct DeviceBits {
    Modifiers member;
    std::uint64_t left;
    std::uint64_t right;
};
constexpr std::array<DeviceBits, 3> kDeviceBits{{
    {Modifiers::control, eventflags::leftControl, eventflags::rightControl},
    {Modifiers::option, eventflags::leftOption, eventflags::rightOption},
    {Modifiers::command, eventflags::leftCommand, eventflags::rightCommand},
}};

}  // namespace

std::vector<Modifiers> Modifiers::ordered() const {
    std::vector<Modifiers> members;
    for (Modifiers m : kDisplayOrder) {
        if (contains(m)) members.push_back(m);
    }
    return members;
}

Modifiers Modifiers::fromEventFlags(std::uint64_t flags) {
    Modifiers m;
    if (flags & eventflags::secondaryFn) m |= fn;
    if (flags & eventflags::control) m |= control;
    if (flags & eventflags::option) m |= option;
    if (flags & eventflags::shift) m |= shift;
    if (flags & eventflags::command) m |= command;
    return m;
}

std::string_view rawValue(Shortcut::Side side) {
    switch (side) {
        case Shortcut::Side::left:
            return "left";
        case Shortcut::Side::right:
            return "right";
        case Shortcut::Side::either:
            break;
    }
    return "either";
}

std::optional<Shortcut::Side> sideFromRawValue(std::string_view raw) {
    if (raw == "either") return Shortcut::Side::either;
    if (raw == "left") return Shortcut::Side::left;
    if (raw == "right") return Shortcut::Side::right;
    return std::nullopt;
}

bool Shortcut::sideMatches(std::uint64_t flags) const {
    if (side == Side::either) return true;
    for (const DeviceBits& row : kDeviceBits) {
        if (!modifiers.contains(row.member)) continue;
        const bool leftDown = flags & row.left;
        const bool rightDown = flags & row.right;
        const bool fits = side == Side::left ? (leftDown && !rightDown) : (rightDown && !leftDown);
        if (!fits) return false;
    }
    return true;
}

Shortcut::Side Shortcut::pressedSide(std::uint64_t flags, Modifiers modifiers) {
    bool sawLeft = false;
    bool sawRight = false;
    for (const DeviceBits& row : kDeviceBits) {
        if (!modifiers.contains(row.member)) continue;
        sawLeft = sawLeft || (flags & row.left);
        sawRight = sawRight || (flags & row.right);
    }
    if (sawLeft && !sawRight) return Side::left;
    if (sawRight && !sawLeft) return Side::right;
    return Side::either;
}

bool Shortcut::overlaps(const Shortcut& other) const {
    const bool sidesCompatible =
        side == Side::either || other.side == Side::either || side == other.side;
    return modifiers == other.modifiers && keyCode == other.keyCode && sidesCompatible;
}

const std::map<std::int64_t, int>& Shortcut::functionKeys() {
    using namespace keys;
    static const std::map<std::int64_t, int> table{
        {f1, 1},   {f2, 2},   {f3, 3},   {f4, 4},   {f5, 5},   {f6, 6},   {f7, 7},
        {f8, 8},   {f9, 9},   {f10, 10}, {f11, 11}, {f12, 12}, {f13, 13}, {f14, 14},
        {f15, 15}, {f16, 16}, {f17, 17}, {f18, 18}, {f19, 19}, {f20, 20},
    };
    return table;
}

nlohmann::json encodeShortcut(const Shortcut& shortcut) {
    nlohmann::json object;
    object["modifiers"] = shortcut.modifiers.rawValue();
    if (shortcut.keyCode) object["keyCode"] = *shortcut.keyCode;
    object["side"] = std::string(rawValue(shortcut.side));
    return object;
}

std::optional<Shortcut> decodeShortcut(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto modifiers = json.find("modifiers");
    const auto side = json.find("side");
    if (modifiers == json.end() || !modifiers->is_number_integer()) return std::nullopt;
    if (side == json.end() || !side->is_string()) return std::nullopt;
    const auto parsedSide = sideFromRawValue(side->get<std::string>());
    if (!parsedSide) return std::nullopt;
    Shortcut shortcut{Modifiers(modifiers->get<std::int64_t>()), std::nullopt, *parsedSide};
    if (const auto keyCode = json.find("keyCode"); keyCode != json.end() && !keyCode->is_null()) {
        if (!keyCode->is_number_integer()) return std::nullopt;
        shortcut.keyCode = keyCode->get<std::int64_t>();
    }
    return shortcut;
}

std::string encodeStoredShortcut(const std::optional<Shortcut>& shortcut) {
    if (!shortcut) return "null";
    // Field order as declared, so the stored bytes read naturally.
    nlohmann::ordered_json object;
    object["modifiers"] = shortcut->modifiers.rawValue();
    if (shortcut->keyCode) object["keyCode"] = *shortcut->keyCode;
    object["side"] = std::string(rawValue(shortcut->side));
    return object.dump();
}

std::optional<std::optional<Shortcut>> decodeStoredShortcut(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    if (json.is_null()) return std::optional<Shortcut>();
    auto shortcut = decodeShortcut(json);
    if (!shortcut) return std::nullopt;
    return std::optional<Shortcut>(*shortcut);
}

}  // namespace tralune

std::size_t std::hash<tralune::Shortcut>::operator()(const tralune::Shortcut& s) const noexcept {
    std::size_t h = std::hash<std::int64_t>()(s.modifiers.rawValue());
    h = h * 31 + (s.keyCode ? std::hash<std::int64_t>()(*s.keyCode) : 0x9e3779b9u);
    return h * 31 + static_cast<std::size_t>(s.side);
}
