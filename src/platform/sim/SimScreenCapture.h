#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/ImageEncoder.h"
#include "core/platform/ScreenCaptureFramework.h"
#include "core/platform/ScreenRecordingPermission.h"

namespace tralune::sim {

// The screen-recording permission as a switch. A request grants it only when told to, like a
// system that prompts once and then sends the user to its settings.
class SimScreenRecordingPermission final : public ScreenRecordingPermission {
public:
    explicit SimScreenRecordingPermission(bool granted = true) : granted_(granted) {}

    bool isGranted() override;
    bool request() override;
    bool hasSettingsPage() const override { return hasSettingsPage_; }
    void openSettingsPage() override;

    void setGranted(bool granted);
    void setGrantsOnRequest(bool grants);
    void setHasSettingsPage(bool has) { hasSettingsPage_ = has; }
    int checkCount() const;
    int requestCount() const;
    int settingsPageOpenCount() const;

private:
    mutable std::mutex mutex_;
    bool granted_;
    bool grantsOnRequest_ = false;
    bool hasSettingsPage_ = true;
    int checks_ = 0;
    int requests_ = 0;
    int settingsOpened_ = 0;
};

// A capture framework that paints synthetic pictures (a smooth gradient with a grid) at exactly
// the requested size. It can refuse to list content or fail the capture, and remembers what
// it was asked.
class SimScreenCaptureFramework final : public ScreenCaptureFramework {
public:
    // One display, id 1, and the applications given.
    explicit SimScreenCaptureFramework(std::vector<CaptureApplication> applications = {});

    ContentListing shareableContent(const ContentRequest& request) override;
    CapturedImage captureImage(const ContentFilter& filter,
                               const CaptureConfiguration& configuration) override;

    void setContent(ShareableContent content);
    // Listing refused, as after a fresh permission grant until a relaunch.
    void setRefusesListing(bool refuses);
    // The capture fails with this description.
    void setCaptureError(std::optional<std::string> error);

    int listingCount() const;
    int captureCount() const;
    std::optional<ContentFilter> lastFilter() const;
    std::optional<CaptureConfiguration> lastConfiguration() const;

    static Image syntheticImage(PixelSize size);

private:
    mutable std::mutex mutex_;
    ShareableContent content_;
    bool refusesListing_ = false;
    std::optional<std::string> captureError_;
    int listings_ = 0;
    int captures_ = 0;
    std::optional<ContentFilter> lastFilter_;
    std::optional<CaptureConfiguration> lastConfiguration_;
};

// Stands in for JPEG: "SIMJPEG <width>x<height> q<percent>\n" and nothing else, with the size
// the real encoder would produce, so tests can read back what was encoded.
class SimImageEncoder final : public ImageEncoder {
public:
    std::optional<Bytes> encodeJpeg(const Image& image, double quality, int maxPixelSize) override;
    void setFails(bool fails);

    struct Encoded {
        PixelSize size;
        int qualityPercent = 0;
    };
    static std::optional<Encoded> read(const Bytes& bytes);

private:
    std::mutex mutex_;
    bool fails_ = false;
};

}  // namespace tralune::sim
