#pragma once

#include <optional>
#include <string_view>

#include "core/runtime/Log.h"

namespace tralune {

class TraluneController;

// The settings window's tabs, in their order.
enum class SettingsTab { general = 0, language = 1, service = 2, privacy = 3, updates = 4 };

// Shows the application's ordinary windows (first run, screen-recording guidance, history,
// settings), at most one of each kind, and installs the main menu. Panels (popup, outline,
// region overlay) are not its windows. Main thread only.
class WindowManager {
public:
    enum class Kind { onboarding, screenRecording, history, settings };
    static std::string_view name(Kind kind);

    virtual ~WindowManager() = default;

    // The session controller, set by the application delegate at launch. Not owned; may be null,
    // and whatever needs it does nothing then.
    TraluneController* controller() const { return controller_; }
    void setController(TraluneController* controller) { controller_ = controller; }

    // Shows the window of a kind, creating it when none exists.
    virtual void show(Kind kind) = 0;
    // Shows the settings window, on `tab` when one is given.
    virtual void showSettings(std::optional<SettingsTab> tab) = 0;
    virtual void installMainMenu() = 0;
    // Whether any of its windows exists now.
    virtual bool hasOpenWindow() const = 0;

private:
    TraluneController* controller_ = nullptr;
};

// Stands in until the real windows exist: it only logs which window was asked for.
class LoggingWindowManager final : public WindowManager {
public:
    void show(Kind kind) override;
    void showSettings(std::optional<SettingsTab> tab) override;
    void installMainMenu() override;
    bool hasOpenWindow() const override { return false; }

private:
    Logger log_{"windows"};
};

}  // namespace tralune
