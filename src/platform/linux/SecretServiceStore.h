#pragma once

#include <chrono>

#include "core/platform/SecretStore.h"

namespace tralune::linux_desktop {

// Secrets in the desktop's Secret Service (GNOME Keyring, KWallet's bridge, KeePassXC) through
// libsecret. Items carry the attributes service, account and hint; the hint is never the
// secret. Every call is bounded by `timeout`: libsecret's synchronous calls wait forever on a
// locked keyring whose unlock prompt nobody answers, so the asynchronous calls run on a
// private main context and are cancelled at the deadline, which then counts as a failure.
class SecretServiceStore final : public SecretStore {
public:
    // Long enough for a running service, short enough not to freeze the interface.
    static constexpr std::chrono::milliseconds kDefaultTimeout{3000};

    explicit SecretServiceStore(std::chrono::milliseconds timeout = kDefaultTimeout)
        : timeout_(timeout) {}

    bool isAvailable() override;
    std::optional<std::string> secret(std::string_view service, std::string_view account) override;
    bool store(const SecretItemInfo& item, std::string_view secret) override;
    bool remove(std::string_view service, std::string_view account) override;
    std::optional<std::vector<SecretItemInfo>> items(std::string_view service) override;

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace tralune::linux_desktop
