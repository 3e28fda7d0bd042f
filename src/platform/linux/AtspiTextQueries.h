#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/Accessibility.h"
#include "platform/linux/AtspiCaptureCache.h"
#include "platform/linux/AtspiSession.h"

namespace tralune::linux_desktop {

// The text of accessible objects, in the port's UTF-16 units. AT-SPI counts code points, so each
// object's text is read once per capture and every offset converted through it. Password fields
// are never read. Points and rectangles are in the port's coordinates; `origin` is the root-window
// pixel of their origin. Use under the session's lock.
class AtspiTextQueries {
public:
    AtspiTextQueries(std::shared_ptr<AtspiSession> session, AtspiCaptureCache& cache)
        : session_(std::move(session)), cache_(cache) {}

    void setOrigin(Point origin) { origin_ = origin; }
    // Forgets the texts read so far: they may have changed since.
    void forget() { texts_.clear(); }

    // The whole text (the value of a text element).
    AXReply text(AtspiAccessible* accessible);
    AXReply numberOfCharacters(AtspiAccessible* accessible);
    // The first selection, else the caret as an empty range.
    AXReply selectedRange(AtspiAccessible* accessible);
    // From the characters at the element's top-left and bottom-right corners.
    AXReply visibleRange(AtspiAccessible* accessible);
    // "AXRangeForPosition", "AXStringForRange", "AXBoundsForRange", "AXLineForIndex",
    // "AXRangeForLine"; others are unsupported.
    AXReply query(AtspiAccessible* accessible, std::string_view name, const AXValue& parameter);

    // Longer texts are not read at all.
    static constexpr std::int64_t kMaxCharacters = 4'000'000;
    // Line numbers are found by walking lines from the start; further lines are not numbered.
    static constexpr int kMaxLines = 1000;

private:
    struct Loaded {
        AtspiRef ref;  // keeps the object, so that its address names it
        std::u16string text;
        std::int64_t codePoints = 0;
    };
    // The object's text, or the reason there is none.
    const Loaded* load(AtspiAccessible* accessible, AXError& error);

    AXReply rangeForPosition(AtspiAccessible* accessible, const Loaded& text, Point point);
    AXReply boundsForRange(AtspiAccessible* accessible, const Loaded& text, AXRange range);
    AXReply lineForIndex(AtspiAccessible* accessible, const Loaded& text, std::int64_t index);
    AXReply rangeForLine(AtspiAccessible* accessible, const Loaded& text, std::int64_t line);
    std::optional<Rect> toPort(int x, int y, int width, int height) const;

    std::shared_ptr<AtspiSession> session_;
    AtspiCaptureCache& cache_;
    Point origin_;
    std::map<AtspiAccessible*, Loaded> texts_;
};

}  // namespace tralune::linux_desktop
