#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Accessibility.h"

namespace tralune {

// Typed reads of one element's attributes. Any error, and any value of another type, is a
// missing value.
class ElementReader {
public:
    explicit ElementReader(Accessibility& accessibility) : ax_(accessibility) {}

    Accessibility& accessibility() const { return ax_; }

    AXElement element(const AXElement& e, std::string_view attribute) const;
    std::optional<std::u16string> string(const AXElement& e, std::string_view attribute) const;
    std::optional<std::int64_t> integer(const AXElement& e, std::string_view attribute) const;
    // Empty on failure; entries that are not elements are left out.
    std::vector<AXElement> children(const AXElement& e) const;
    // From "AXPosition" and "AXSize"; none unless both are read.
    std::optional<Rect> frame(const AXElement& e) const;
    // "AXRole" as text; empty when unreadable.
    std::string role(const AXElement& e) const;
    // "AXSubrole"; empty when unreadable.
    std::string subrole(const AXElement& e) const;
    // The nearest ancestor (not the element itself) with that role, climbing at most
    // kMaxAncestors parents.
    AXElement ancestor(const AXElement& e, std::string_view role) const;

    AXReply parameterized(const AXElement& e, std::string_view attribute,
                          const AXValue& parameter) const;

    bool isSame(const AXElement& a, const AXElement& b) const {
        return a && b && ax_.isSameElement(a, b);
    }

    static constexpr int kMaxAncestors = 30;

private:
    Accessibility& ax_;
};

}  // namespace tralune
