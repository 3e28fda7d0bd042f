#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/platform/Clock.h"
#include "core/platform/Geometry.h"

namespace tralune {

using ProcessID = std::int32_t;

// An element of another application's accessibility tree. The platform subclasses it; the core
// only passes it back. Two handles may denote the same element: ask the port, never compare
// pointers.
class AXElementHandle {
public:
    virtual ~AXElementHandle() = default;
};
using AXElement = std::shared_ptr<const AXElementHandle>;

// A location and a length in UTF-16 code units, as the accessibility interface counts text.
// Platforms do answer negative locations, so it is signed.
struct AXRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend bool operator==(const AXRange&, const AXRange&) = default;
};

// Opaque positions in web content; only the platform that made them reads them.
struct AXTextMarker {
    std::shared_ptr<const void> data;
};
struct AXTextMarkerRange {
    std::shared_ptr<const void> data;
};

struct AXValue;
using AXList = std::vector<AXValue>;

// One attribute value. Strings are UTF-16 as the applications hand them over, possibly invalid.
struct AXValue {
    std::variant<std::monostate, AXElement, std::u16string, double, bool, Point, Size, Rect,
                 AXRange, AXTextMarker, AXTextMarkerRange, AXList>
        value;

    AXValue() = default;
    template <typename T>
    AXValue(T v) : value(std::move(v)) {}

    bool isMissing() const { return std::holds_alternative<std::monostate>(value); }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value);
    }
};

// Why a read gave nothing. The capture treats them all alike; they exist for diagnostics and
// for the simulated desktop to play every case.
enum class AXError {
    none,
    failure,               // the generic error
    attributeUnsupported,  // the element has no such attribute
    noValue,
    cannotComplete,  // the application did not answer within the messaging timeout
    invalidElement,  // the element or its process went away
};

struct AXReply {
    AXError error = AXError::failure;
    AXValue value;

    static AXReply of(AXValue v) { return {AXError::none, std::move(v)}; }
    static AXReply failed(AXError e) { return {e, {}}; }
    bool ok() const { return error == AXError::none && !value.isMissing(); }
};

// Port: the system accessibility interface, as the text capture uses it. Positions are global,
// with the origin at the top left of the primary screen and y growing downwards. Every call may
// block up to the messaging timeout.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether this process may read other applications' trees at all.
    virtual bool isTrusted() = 0;
    // Bounds every later call into another application.
    virtual void setMessagingTimeout(Duration timeout) = 0;
    // The deepest element at a point, over all applications; an AXElement on success.
    virtual AXReply elementAtPosition(Point point) = 0;
    virtual std::optional<ProcessID> processID(const AXElement& element) = 0;
    virtual AXReply attribute(const AXElement& element, std::string_view name) = 0;
    virtual AXReply parameterizedAttribute(const AXElement& element, std::string_view name,
                                           const AXValue& parameter) = 0;
    // The root element of an application's tree.
    virtual AXElement applicationElement(ProcessID pid) = 0;
    virtual AXError setAttribute(const AXElement& element, std::string_view name,
                                 const AXValue& value) = 0;
    // Whether two handles denote the same element.
    virtual bool isSameElement(const AXElement& a, const AXElement& b) = 0;
};

// Answers that nothing is there: for platforms without an accessibility interface.
class UnavailableAccessibility final : public Accessibility {
public:
    bool isTrusted() override { return false; }
    void setMessagingTimeout(Duration) override {}
    AXReply elementAtPosition(Point) override { return AXReply::failed(AXError::failure); }
    std::optional<ProcessID> processID(const AXElement&) override { return std::nullopt; }
    AXReply attribute(const AXElement&, std::string_view) override {
        return AXReply::failed(AXError::failure);
    }
    AXReply parameterizedAttribute(const AXElement&, std::string_view, const AXValue&) override {
        return AXReply::failed(AXError::failure);
    }
    AXElement applicationElement(ProcessID) override { return nullptr; }
    AXError setAttribute(const AXElement&, std::string_view, const AXValue&) override {
        return AXError::failure;
    }
    bool isSameElement(const AXElement& a, const AXElement& b) override { return a == b; }
};

}  // namespace tralune
