#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/Geometry.h"
#include "core/platform/Image.h"

namespace tralune {

struct CaptureDisplay {
    std::uint32_t displayId = 0;  // matches Screen::displayNumber
    PixelSize size;
};

struct CaptureApplication {
    long processId = 0;
    std::string name;
};

// What may be captured now.
struct ShareableContent {
    std::vector<CaptureDisplay> displays;
    std::vector<CaptureApplication> applications;
};

struct ContentListing {
    std::optional<ShareableContent> content;  // nullopt: the system refused to list
    std::string error;
};

struct ContentRequest {
    bool excludesDesktopWindows = false;
    bool onScreenWindowsOnly = true;
};

// One display, with the windows of some applications left out of the picture.
struct ContentFilter {
    std::uint32_t displayId = 0;
    std::vector<CaptureApplication> excludedApplications;
};

struct CaptureConfiguration {
    Rect sourceRect;       // in the display's own top-left-origin points
    PixelSize outputSize;  // the image is taken at this size directly
    bool showsCursor = false;
    bool capturesAudio = false;
};

struct CapturedImage {
    std::optional<Image> image;
    std::string error;  // the system's own description when there is no image
};

// Port: the system's screen capture framework. Both calls block until the system answers;
// callers run them off the main thread.
class ScreenCaptureFramework {
public:
    virtual ~ScreenCaptureFramework() = default;
    virtual ContentListing shareableContent(const ContentRequest& request) = 0;
    virtual CapturedImage captureImage(const ContentFilter& filter,
                                       const CaptureConfiguration& configuration) = 0;
};

// A platform that cannot capture the screen.
class UnavailableScreenCaptureFramework final : public ScreenCaptureFramework {
public:
    ContentListing shareableContent(const ContentRequest&) override {
        return {std::nullopt, "screen capture is not available"};
    }
    CapturedImage captureImage(const ContentFilter&, const CaptureConfiguration&) override {
        return {std::nullopt, "screen capture is not available"};
    }
};

}  // namespace tralune
