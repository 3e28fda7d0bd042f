#include "core/capture/ScreenCapture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "core/runtime/Log.h"
#include "core/runtime/Texts.h"

namespace tralune {

ScreenCaptureError ScreenCaptureError::screenNotFound() {
    return failed(localized("Couldn’t find this screen"));
}

ScreenCaptureError ScreenCaptureError::encodingFailed() {
    return failed(localized("Couldn’t encode the screenshot"));
}

ScreenCapture::ScreenCapture(ScreenRecordingPermission& permission,
                             ScreenCaptureFramework& framework, ImageEncoder& encoder,
                             long processId)
    : permission_(permission), framework_(framework), encoder_(encoder), processId_(processId) {}

long ScreenCapture::currentProcessId() {
    return static_cast<long>(::getpid());
}

Rect ScreenCapture::sourceRect(Rect area, Rect screenFrame) {
    return Rect(area.minX() - screenFrame.minX(), screenFrame.maxY() - area.maxY(), area.width(),
                area.height());
}

double ScreenCapture::captureScale(Size source, double backingScale) {
    const double longer = std::max(source.width, source.height);
    if (longer <= 1) return std::min(backingScale, static_cast<double>(kMaxPixelSize));
    return std::min(kMaxPixelSize / longer, backingScale);
}

PixelSize ScreenCapture::pixelSize(Size source, double scale) {
    // Truncated toward zero; the small allowance keeps 1600 from becoming 1599 when the scale
    // is a rounded quotient (1600 / 2000 × 2000 is not always exactly 1600).
    const auto side = [&](double points) {
        return std::max(1, static_cast<int>(std::floor(points * scale + 1e-6)));
    };
    return {side(source.width), side(source.height)};
}

ScreenCapture::Result ScreenCapture::captureNow(Rect area, const Screen& screen) const {
    if (!permission_.isGranted()) return ScreenCaptureError::permissionDenied();

    const ContentListing listing = framework_.shareableContent({});
    if (!listing.content) {
        Logger("capture").info("shareable content refused: " + listing.error);
        return ScreenCaptureError::needsRelaunch();
    }
    const ShareableContent& content = *listing.content;

    if (!screen.displayNumber) return ScreenCaptureError::screenNotFound();
    const auto display =
        std::find_if(content.displays.begin(), content.displays.end(),
                     [&](const CaptureDisplay& d) { return d.displayId == *screen.displayNumber; });
    if (display == content.displays.end()) return ScreenCaptureError::screenNotFound();

    ContentFilter filter{display->displayId, {}};
    for (const auto& app : content.applications) {
        if (app.processId == processId_) filter.excludedApplications.push_back(app);
    }

    CaptureConfiguration configuration;
    configuration.sourceRect = sourceRect(area, screen.frame);
    const double scale = captureScale(configuration.sourceRect.size, screen.backingScale);
    configuration.outputSize = pixelSize(configuration.sourceRect.size, scale);

    const CapturedImage captured = framework_.captureImage(filter, configuration);
    if (!captured.image) return ScreenCaptureError::failed(captured.error);

    auto jpeg = encoder_.encodeJpeg(*captured.image, kJpegQuality, kMaxPixelSize);
    auto thumbnail = encoder_.encodeJpeg(*captured.image, kThumbnailQuality, kThumbnailPixelSize);
    if (!jpeg || !thumbnail) return ScreenCaptureError::encodingFailed();
    return Output{std::move(*jpeg), std::move(*thumbnail)};
}

void ScreenCapture::confirmAccessNow() const {
    const ContentListing listing = framework_.shareableContent({});
    if (!listing.content || listing.content->displays.empty()) return;
    CaptureConfiguration configuration;
    configuration.sourceRect = Rect(0, 0, 1, 1);
    configuration.outputSize = {1, 1};
    framework_.captureImage({listing.content->displays.front().displayId, {}}, configuration);
}

void ScreenCapture::capture(Rect area, Screen screen, SerialQueue& queue, MainQueue& main,
                            std::function<void(Result)> done) const {
    runThenHandBack(
        queue, main, [self = *this, area, screen] { return self.captureNow(area, screen); },
        std::move(done));
}

void ScreenCapture::confirmAccess(SerialQueue& queue, MainQueue& main,
                                  std::function<void()> done) const {
    runThenHandBack(
        queue, main, [self = *this] { self.confirmAccessNow(); },
        [done = std::move(done)] {
            if (done) done();
        });
}

}  // namespace tralune
