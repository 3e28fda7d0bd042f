#include "platform/sim/SimScreenCapture.h"

#include <cmath>
#include <cstdio>

#include "core/capture/ImageScaling.h"

namespace tralune::sim {

bool SimScreenRecordingPermission::isGranted() {
    std::lock_guard lock(mutex_);
    ++checks_;
    return granted_;
}

bool SimScreenRecordingPermission::request() {
    std::lock_guard lock(mutex_);
    ++requests_;
    if (grantsOnRequest_) granted_ = true;
    return granted_;
}

void SimScreenRecordingPermission::openSettingsPage() {
    std::lock_guard lock(mutex_);
    ++settingsOpened_;
}

void SimScreenRecordingPermission::setGranted(bool granted) {
    std::lock_guard lock(mutex_);
    granted_ = granted;
}

void SimScreenRecordingPermission::setGrantsOnRequest(bool grants) {
    std::lock_guard lock(mutex_);
    grantsOnRequest_ = grants;
}

int SimScreenRecordingPermission::checkCount() const {
    std::lock_guard lock(mutex_);
    return checks_;
}

int SimScreenRecordingPermission::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int SimScreenRecordingPermission::settingsPageOpenCount() const {
    std::lock_guard lock(mutex_);
    return settingsOpened_;
}

SimScreenCaptureFramework::SimScreenCaptureFramework(std::vector<CaptureApplication> applications)
    : content_{{CaptureDisplay{1, {2880, 1800}}}, std::move(applications)} {}

ContentListing SimScreenCaptureFramework::shareableContent(const ContentRequest&) {
    std::lock_guard lock(mutex_);
    ++listings_;
    if (refusesListing_) return {std::nullopt, "the system refused to list the screen content"};
    return {content_, {}};
}

CapturedImage SimScreenCaptureFramework::captureImage(const ContentFilter& filter,
                                                      const CaptureConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    ++captures_;
    lastFilter_ = filter;
    lastConfiguration_ = configuration;
    if (captureError_) return {std::nullopt, *captureError_};
    return {syntheticImage(configuration.outputSize), {}};
}

Image SimScreenCaptureFramework::syntheticImage(PixelSize size) {
    Image image{size.width, size.height, {}};
    if (size.width <= 0 || size.height <= 0) return image;
    image.pixels.resize(static_cast<std::size_t>(size.width) * size.height * 3);
    std::size_t i = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const bool grid = x % 32 == 0 || y % 32 == 0;
            image.pixels[i++] = static_cast<std::uint8_t>(grid ? 20 : 255 * x / size.width);
            image.pixels[i++] = static_cast<std::uint8_t>(grid ? 20 : 255 * y / size.height);
            image.pixels[i++] = static_cast<std::uint8_t>(grid ? 20 : 180);
        }
    }
    return image;
}

void SimScreenCaptureFramework::setContent(ShareableContent content) {
    std::lock_guard lock(mutex_);
    content_ = std::move(content);
}

void SimScreenCaptureFramework::setRefusesListing(bool refuses) {
    std::lock_guard lock(mutex_);
    refusesListing_ = refuses;
}

void SimScreenCaptureFramework::setCaptureError(std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    captureError_ = std::move(error);
}

int SimScreenCaptureFramework::listingCount() const {
    std::lock_guard lock(mutex_);
    return listings_;
}

int SimScreenCaptureFramework::captureCount() const {
    std::lock_guard lock(mutex_);
    return captures_;
}

std::optional<ContentFilter> SimScreenCaptureFramework::lastFilter() const {
    std::lock_guard lock(mutex_);
    return lastFilter_;
}

std::optional<CaptureConfiguration> SimScreenCaptureFramework::lastConfiguration() const {
    std::lock_guard lock(mutex_);
    return lastConfiguration_;
}

std::optional<Bytes> SimImageEncoder::encodeJpeg(const Image& image, double quality,
                                                 int maxPixelSize) {
    {
        std::lock_guard lock(mutex_);
        if (fails_) return std::nullopt;
    }
    if (!image.isValid() || quality < 0 || quality > 1) return std::nullopt;
    const PixelSize size = fittedPixelSize(image.size(), maxPixelSize);
    char header[64];
    const int n = std::snprintf(header, sizeof header, "SIMJPEG %dx%d q%d\n", size.width,
                                size.height, static_cast<int>(std::lround(quality * 100)));
    return Bytes(header, header + n);
}

void SimImageEncoder::setFails(bool fails) {
    std::lock_guard lock(mutex_);
    fails_ = fails;
}

std::optional<SimImageEncoder::Encoded> SimImageEncoder::read(const Bytes& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    Encoded e;
    if (std::sscanf(text.c_str(), "SIMJPEG %dx%d q%d", &e.size.width, &e.size.height,
                    &e.qualityPercent) != 3) {
        return std::nullopt;
    }
    return e;
}

}  // namespace tralune::sim
