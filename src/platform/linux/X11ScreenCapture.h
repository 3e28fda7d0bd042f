#pragma once

#include <functional>

#include "core/platform/ScreenCaptureFramework.h"
#include "core/platform/ScreenRecordingPermission.h"
#include "platform/linux/X11Connection.h"

namespace tralune::linux_desktop {

// Any X client may read the screen: nothing to ask, nothing to open.
class X11ScreenRecordingPermission final : public ScreenRecordingPermission {
public:
    bool isGranted() override { return true; }
    bool request() override { return true; }
    bool hasSettingsPage() const override { return false; }
    void openSettingsPage() override {}
};

// Screen grabs with XGetImage on the root window. X11 cannot leave a window out of a grab, so
// when the filter excludes applications whose windows lie over the rectangle, the grab first asks
// the shell to hide its panels (`HideWindows`, run on the capturing thread; it returns what
// brings them back), waits until the server no longer shows them there, grabs, and restores.
// Without the hook such windows are grabbed as they are, with a log line.
//
// The rectangle is clamped to its monitor; a clamped picture keeps the requested scale. Pixels
// are read at the monitor's size and scaled with the core's area-averaging filter.
class X11ScreenCaptureFramework final : public ScreenCaptureFramework {
public:
    using HideWindows = std::function<std::function<void()>()>;

    // The connection is used only by this object (grabs run off the main thread).
    explicit X11ScreenCaptureFramework(X11Connection& connection, HideWindows hide = {})
        : connection_(connection), hide_(std::move(hide)) {}

    ContentListing shareableContent(const ContentRequest& request) override;
    CapturedImage captureImage(const ContentFilter& filter,
                               const CaptureConfiguration& configuration) override;

private:
    bool excludedWindowsOver(const std::vector<CaptureApplication>& excluded,
                             const Rect& globalTopLeft);

    X11Connection& connection_;
    HideWindows hide_;
};

}  // namespace tralune::linux_desktop
