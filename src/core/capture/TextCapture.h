#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "core/capture/CaptureResult.h"
#include "core/capture/ElementReader.h"
#include "core/platform/Accessibility.h"
#include "core/platform/RunningApplications.h"
#include "core/platform/Sleeper.h"
#include "core/platform/WindowList.h"

namespace tralune {

// What is under the pointer: the paragraph there, an image, or nothing to act on. Reads other
// applications' accessibility trees, so every capture blocks: call it off the main thread, one
// capture at a time. Keeps no state between captures.
class TextCapture {
public:
    struct Context {
        double primaryScreenHeight = 0;  // flips between the two coordinate spaces
        std::set<std::string, std::less<>> excludedBundleIDs;
    };

    struct Ports {
        Accessibility& accessibility;
        WindowList& windowList;
        RunningApplications& runningApplications;
        Sleeper& sleeper;
    };

    using IdentifierSet = std::set<std::string, std::less<>>;

    // `systemSurfaces`: the platform's own shells, panels, docks, notification and screenshot
    // tools, ignored like the fixed table's (exact, case-sensitive identifiers).
    explicit TextCapture(Ports ports, IdentifierSet systemSurfaces = {});

    // `at` is in bottom-left-origin global coordinates.
    CaptureResult capture(Point at, const Context& context);

    static constexpr Duration kMessagingTimeout = std::chrono::milliseconds(400);
    static constexpr int kRetries = 6;
    static constexpr Duration kRetryDelay = std::chrono::milliseconds(10);
    static constexpr int kMissedTextBudget = 200;
    static constexpr int kMissedTextDepth = 3;
    static constexpr int kMissedTextLevels = 3;
    // The walk to the element under the point stops this deep, so that a cyclic or absurdly
    // deep tree cannot hold the capture queue forever.
    static constexpr int kMaxWalkDepth = 100;
    static constexpr double kMinImageSide = 40;

private:
    // `at` is top-left-origin from here on.
    CaptureResult capture(const AXElement& element, Point at, const Context& context);
    AXElement settledHit(Point at, const AXElement& replacing);
    AXElement innerElement(Point at, const AXElement& under, const std::string& role, bool walking);
    std::optional<ProcessID> windowOwner(Point at);
    // A text element under the point near a group that gave nothing; its role with it.
    std::optional<std::pair<AXElement, std::string>> missedText(Point at, const AXElement& hit);
    std::optional<std::pair<AXElement, std::string>> searchSubtree(const AXElement& element,
                                                                   Point at, int depth,
                                                                   const AXElement& skip,
                                                                   int& budget);
    AXElement hitTest(Point at);
    bool isIgnoredApplication(const std::string& bundleID, const Context& context) const;

    Ports ports_;
    const IdentifierSet systemSurfaces_;
    ElementReader reader_;
    std::once_flag timeoutSet_;
};

}  // namespace tralune
