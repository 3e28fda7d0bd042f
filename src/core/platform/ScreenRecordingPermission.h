#pragma once

namespace tralune {

// Port: the system's permission to record the screen.
class ScreenRecordingPermission {
public:
    virtual ~ScreenRecordingPermission() = default;
    // Whether capture is allowed now. Never prompts.
    virtual bool isGranted() = 0;
    // Asks the system, which may show its prompt (some systems only once per application).
    // True when the permission is granted as a result.
    virtual bool request() = 0;
    // Whether the system has a settings page for this permission, and opening it.
    virtual bool hasSettingsPage() const = 0;
    virtual void openSettingsPage() = 0;
};

// A platform without screen capture: never granted, nothing to open.
class UnavailableScreenRecordingPermission final : public ScreenRecordingPermission {
public:
    bool isGranted() override { return false; }
    bool request() override { return false; }
    bool hasSettingsPage() const override { return false; }
    void openSettingsPage() override {}
};

}  // namespace tralune
