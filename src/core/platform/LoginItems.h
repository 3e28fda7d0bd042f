#pragma once

#include <optional>
#include <string>

namespace tralune {

// Port: the system service that starts the application when the user logs in.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    // Whether the application is registered and enabled to start at login.
    virtual bool isEnabled() const = 0;
    // Each answers none on success, else a description of what went wrong.
    virtual std::optional<std::string> registerMainApp() = 0;
    virtual std::optional<std::string> unregisterMainApp() = 0;
};

}  // namespace tralune
