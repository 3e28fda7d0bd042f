#pragma once

#include "core/platform/IdleTime.h"
#include "platform/linux/X11Connection.h"

namespace tralune::linux_desktop {

// The server's own idle clock (the MIT screen-saver extension), reset by every device event of
// any client, XTest included.
class X11IdleTime final : public IdleTime {
public:
    explicit X11IdleTime(X11Connection& connection);
    std::optional<double> secondsSinceLastInput() const override;

private:
    X11Connection& connection_;
    bool supported_ = false;
};

}  // namespace tralune::linux_desktop
