#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "core/platform/SecretStore.h"

namespace tralune::sim {

// Secrets kept in memory. A test can make the whole store unreachable (every call fails, as
// with no Secret Service running) or make only writes fail (as with a locked keyring).
class MemorySecretStore final : public SecretStore {
public:
    bool isAvailable() override;
    std::optional<std::string> secret(std::string_view service, std::string_view account) override;
    bool store(const SecretItemInfo& item, std::string_view secret) override;
    bool remove(std::string_view service, std::string_view account) override;
    std::optional<std::vector<SecretItemInfo>> items(std::string_view service) override;

    void setUnreachable(bool unreachable);
    void setFailWrites(bool fail);
    // What is stored for a service and account, for assertions.
    std::optional<std::pair<SecretItemInfo, std::string>> stored(std::string_view service,
                                                                 std::string_view account) const;
    std::size_t count() const;

private:
    using Key = std::pair<std::string, std::string>;
    mutable std::mutex mutex_;
    std::map<Key, std::pair<SecretItemInfo, std::string>> items_;
    bool unreachable_ = false;
    bool failWrites_ = false;
};

}  // namespace tralune::sim
