#include "platform/sim/MemorySecretStore.h"

namespace tralune::sim {

bool MemorySecretStore::isAvailable() {
    std::lock_guard lock(mutex_);
    return !unreachable_;
}

std::optional<std::string> MemorySecretStore::secret(std::string_view service,
                                                     std::string_view account) {
    std::lock_guard lock(mutex_);
    if (unreachable_) return std::nullopt;
    auto it = items_.find({std::string(service), std::string(account)});
    if (it == items_.end()) return std::nullopt;
    return it->second.second;
}

bool MemorySecretStore::store(const SecretItemInfo& item, std::string_view secret) {
    std::lock_guard lock(mutex_);
    if (unreachable_ || failWrites_) return false;
    items_[{item.service, item.account}] = {item, std::string(secret)};
    return true;
}

bool MemorySecretStore::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    if (unreachable_ || failWrites_) return false;
    items_.erase({std::string(service), std::string(account)});
    return true;
}

std::optional<std::vector<SecretItemInfo>> MemorySecretStore::items(std::string_view service) {
    std::lock_guard lock(mutex_);
    if (unreachable_) return std::nullopt;
    std::vector<SecretItemInfo> out;
    for (const auto& [key, value] : items_) {
        if (key.first == service) out.push_back(value.first);
    }
    return out;
}

void MemorySecretStore::setUnreachable(bool unreachable) {
    std::lock_guard lock(mutex_);
    unreachable_ = unreachable;
}

void MemorySecretStore::setFailWrites(bool fail) {
    std::lock_guard lock(mutex_);
    failWrites_ = fail;
}

std::optional<std::pair<SecretItemInfo, std::string>> MemorySecretStore::stored(
    std::string_view service, std::string_view account) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find({std::string(service), std::string(account)});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

std::size_t MemorySecretStore::count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace tralune::sim
