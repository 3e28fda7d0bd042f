#pragma once

#include <functional>
#include <string>
#include <variant>

#include "core/platform/DefaultsStorage.h"
#include "core/platform/Geometry.h"
#include "core/platform/ImageEncoder.h"
#include "core/platform/ScreenCaptureFramework.h"
#include "core/platform/ScreenRecordingPermission.h"
#include "core/platform/Screens.h"
#include "core/runtime/MainQueue.h"
#include "core/runtime/SerialQueue.h"

namespace tralune {

// Why a capture gave no images. Only `failed` carries a message, shown as it is.
class ScreenCaptureError {
public:
    enum class Kind { failed, permissionDenied, needsRelaunch };

    static ScreenCaptureError failed(std::string message) {
        return ScreenCaptureError(Kind::failed, std::move(message));
    }
    static ScreenCaptureError permissionDenied() {
        return ScreenCaptureError(Kind::permissionDenied);
    }
    // The permission is granted but the system refuses to list the screen's content, as it does
    // after a fresh grant until the application restarts.
    static ScreenCaptureError needsRelaunch() { return ScreenCaptureError(Kind::needsRelaunch); }
    static ScreenCaptureError screenNotFound();
    static ScreenCaptureError encodingFailed();

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    bool operator==(const ScreenCaptureError&) const = default;

private:
    explicit ScreenCaptureError(Kind kind, std::string message = {})
        : kind_(kind), message_(std::move(message)) {}
    Kind kind_;
    std::string message_;
};

// Captures a confirmed area of the screen as a JPEG for a vision model and a thumbnail for the
// history, leaving this application's own windows (the region overlay among them) out. Holds
// no state but the ports it speaks to, which must outlive it and any capture it started.
class ScreenCapture {
public:
    struct Output {
        Bytes jpeg;       // quality 0.85, longer side at most 1600 pixels
        Bytes thumbnail;  // quality 0.7, longer side at most 480 pixels
        bool operator==(const Output&) const = default;
    };
    using Result = std::variant<Output, ScreenCaptureError>;

    static constexpr int kMaxPixelSize = 1600;
    static constexpr double kJpegQuality = 0.85;
    static constexpr int kThumbnailPixelSize = 480;
    static constexpr double kThumbnailQuality = 0.7;

    // `processId` is whose windows are left out: this process by default.
    ScreenCapture(ScreenRecordingPermission& permission, ScreenCaptureFramework& framework,
                  ImageEncoder& encoder, long processId = currentProcessId());

    // `area` in global bottom-left-origin points, on `screen` (the one that holds it). Runs on
    // `queue`; the result comes back on `main`.
    void capture(Rect area, Screen screen, SerialQueue& queue, MainQueue& main,
                 std::function<void(Result)> done) const;
    // Makes the system register this application's use of screen capture with a harmless
    // one-pixel capture, right after the user granted it. Never fails.
    void confirmAccess(SerialQueue& queue, MainQueue& main, std::function<void()> done = {}) const;

    // The same, blocking the calling thread (never the main thread) until the system answers.
    Result captureNow(Rect area, const Screen& screen) const;
    void confirmAccessNow() const;

    // The area in the display's own top-left-origin points.
    static Rect sourceRect(Rect area, Rect screenFrame);
    // Pixels per point: the screen's native resolution at most, and no more than
    // kMaxPixelSize pixels on the longer side.
    static double captureScale(Size source, double backingScale);
    // The whole pixels captured of `source` at `scale` (at least one each way).
    static PixelSize pixelSize(Size source, double scale);

    static long currentProcessId();

private:
    ScreenRecordingPermission& permission_;
    ScreenCaptureFramework& framework_;
    ImageEncoder& encoder_;
    long processId_;
};

}  // namespace tralune
