#include "core/capture/ElementReader.h"

#include <cmath>

#include "core/capture/AXNames.h"
#include "core/capture/Utf16Text.h"

namespace tralune {
namespace {

template <typename T>
std::optional<T> valueOf(const AXReply& reply) {
    if (reply.error != AXError::none) return std::nullopt;
    if (auto* v = reply.value.get<T>()) return *v;
    return std::nullopt;
}

}  // namespace

AXElement ElementReader::element(const AXElement& e, std::string_view attribute) const {
    if (!e) return nullptr;
    auto v = valueOf<AXElement>(ax_.attribute(e, attribute));
    return v ? *v : nullptr;
}

std::optional<std::u16string> ElementReader::string(const AXElement& e,
                                                    std::string_view attribute) const {
    if (!e) return std::nullopt;
    return valueOf<std::u16string>(ax_.attribute(e, attribute));
}

std::optional<std::int64_t> ElementReader::integer(const AXElement& e,
                                                   std::string_view attribute) const {
    if (!e) return std::nullopt;
    auto v = valueOf<double>(ax_.attribute(e, attribute));
    // Out-of-range numbers cannot be counts.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

std::vector<AXElement> ElementReader::children(const AXElement& e) const {
    std::vector<AXElement> out;
    if (!e) return out;
    auto list = valueOf<AXList>(ax_.attribute(e, ax::kChildren));
    if (!list) return out;
    out.reserve(list->size());
    for (auto& item : *list)
        if (auto* child = item.get<AXElement>(); child && *child) out.push_back(*child);
    return out;
}

std::optional<Rect> ElementReader::frame(const AXElement& e) const {
    if (!e) return std::nullopt;
    auto position = valueOf<Point>(ax_.attribute(e, ax::kPosition));
    if (!position) return std::nullopt;
    auto size = valueOf<Size>(ax_.attribute(e, ax::kSize));
    if (!size) return std::nullopt;
    return Rect(*position, *size);
}

std::string ElementReader::role(const AXElement& e) const {
    auto r = string(e, ax::kRole);
    return r ? toUtf8(*r) : std::string();
}

std::string ElementReader::subrole(const AXElement& e) const {
    auto r = string(e, ax::kSubrole);
    return r ? toUtf8(*r) : std::string();
}

AXElement ElementReader::ancestor(const AXElement& e, std::string_view role) const {
    AXElement current = e;
    for (int i = 0; i < kMaxAncestors; ++i) {
        current = element(current, ax::kParent);
        if (!current) return nullptr;
        if (this->role(current) == role) return current;
    }
    return nullptr;
}

AXReply ElementReader::parameterized(const AXElement& e, std::string_view attribute,
                                     const AXValue& parameter) const {
    if (!e) return AXReply::failed(AXError::invalidElement);
    return ax_.parameterizedAttribute(e, attribute, parameter);
}

}  // namespace tralune
