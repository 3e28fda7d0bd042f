#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/platform/Geometry.h"

namespace tralune {

// The paragraph under the pointer.
struct CapturedText {
    std::string text;  // trimmed at both ends; holds at least one letter or digit
    Rect bounds;       // bottom-left-origin global coordinates
    std::optional<std::string> appName;
    friend bool operator==(const CapturedText&, const CapturedText&) = default;
};

// What the capture found at a point.
class CaptureResult {
public:
    enum class Kind { text, noText, ignored };

    static CaptureResult text(CapturedText captured) { return CaptureResult(std::move(captured)); }
    // No text, but something visual; the image's rectangle (bottom-left origin) when it is one.
    static CaptureResult noText(std::optional<Rect> image) { return CaptureResult(NoText{image}); }
    static CaptureResult ignored() { return CaptureResult(Ignored{}); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isText() const { return kind() == Kind::text; }
    const CapturedText* capturedText() const { return std::get_if<CapturedText>(&value_); }
    // The image rectangle of a noText result.
    std::optional<Rect> image() const {
        auto* n = std::get_if<NoText>(&value_);
        return n ? n->image : std::nullopt;
    }
    // For logs and test failures.
    std::string description() const;

    friend bool operator==(const CaptureResult&, const CaptureResult&) = default;

private:
    struct NoText {
        std::optional<Rect> image;
        friend bool operator==(const NoText&, const NoText&) = default;
    };
    struct Ignored {
        friend bool operator==(const Ignored&, const Ignored&) = default;
    };
    template <typename T>
    explicit CaptureResult(T v) : value_(std::move(v)) {}

    std::variant<CapturedText, NoText, Ignored> value_;
};

}  // namespace tralune
