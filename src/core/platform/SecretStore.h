#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tralune {

// What describes one stored secret, besides the secret itself. `service` and `account`
// identify the item: a store holds at most one item per pair.
struct SecretItemInfo {
    std::string service;
    std::string account;
    std::string label;
    std::optional<std::string> hint;  // a masked form shown instead of the secret
    bool operator==(const SecretItemInfo&) const = default;
};

// The system's store of secrets (a keychain, the Secret Service). Calls are synchronous and
// safe from any thread; an implementation bounds how long each may take, so a store that does
// not answer reads as a failure rather than blocking the caller.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Whether the store can be reached now (a capability query; no item is touched).
    virtual bool isAvailable() = 0;
    // The secret's bytes; none when there is no item or the store fails.
    virtual std::optional<std::string> secret(std::string_view service,
                                              std::string_view account) = 0;
    // Stores the secret, replacing the item of the same service and account only once the new
    // one is safely written. False when it could not be stored; the old item is then intact.
    virtual bool store(const SecretItemInfo& item, std::string_view secret) = 0;
    // Deletes the item. True when no item remains (a missing item is no error).
    virtual bool remove(std::string_view service, std::string_view account) = 0;
    // Every item of the service, without secrets; none when the store fails.
    virtual std::optional<std::vector<SecretItemInfo>> items(std::string_view service) = 0;
};

}  // namespace tralune
