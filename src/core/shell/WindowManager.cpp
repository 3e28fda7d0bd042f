#include "core/shell/WindowManager.h"

#include <string>

namespace tralune {

std::string_view WindowManager::name(Kind kind) {
    switch (kind) {
        case Kind::onboarding:
            return "onboarding";
        case Kind::screenRecording:
            return "screenRecording";
        case Kind::history:
            return "history";
        case Kind::settings:
            break;
    }
    return "settings";
}

void LoggingWindowManager::show(Kind kind) {
    log_.info("window requested: " + std::string(name(kind)));
}

void LoggingWindowManager::showSettings(std::optional<SettingsTab> tab) {
    if (!tab) {
        show(Kind::settings);
        return;
    }
    log_.info("window requested: settings, tab " + std::to_string(static_cast<int>(*tab)));
}

void LoggingWindowManager::installMainMenu() {
    log_.debug("main menu requested");
}

}  // namespace tralune
