#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "core/runtime/Signal.h"

namespace tralune {

struct Notification {
    std::string name;
    std::any object;  // empty when the notification carries none
};

// Named in-process broadcasts on the main thread ("TraluneShortcutFired", "TraluneDidTranslate").
class NotificationCenter {
public:
    // The process's default center, as the platform has one.
    static NotificationCenter& defaultCenter();

    void post(const std::string& name, std::any object = {});
    [[nodiscard]] Connection observe(const std::string& name,
                                     std::function<void(const Notification&)> observer);

private:
    std::map<std::string, Signal<const Notification&>> signals_;
};

}  // namespace tralune
