#include "core/runtime/NotificationCenter.h"

namespace tralune {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const std::string& name, std::any object) {
    auto it = signals_.find(name);
    if (it == signals_.end()) return;
    it->second.emit(Notification{name, std::move(object)});
}

Connection NotificationCenter::observe(const std::string& name,
                                       std::function<void(const Notification&)> observer) {
    return signals_[name].connect(std::move(observer));
}

}  // namespace tralune
