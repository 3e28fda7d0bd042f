#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/SecretStore.h"
#include "core/runtime/Log.h"
#include "core/translation/Provider.h"

namespace tralune {

using ProviderKeys = std::map<Provider, std::string>;

// API keys in the system's secret store: one item per provider, service = the application id,
// account = the provider's raw value. Nothing here throws or reports an error to the user: a
// store that fails reads as no key.
class Keychain {
public:
    static constexpr std::string_view kService = kApplicationId;
    // Shown for an item that carries no hint.
    static constexpr std::string_view kUnknownHint = "••••";

    explicit Keychain(SecretStore& store) : store_(store) {}

    // The stored key; none when there is none, the store fails or the data is not UTF-8.
    std::optional<std::string> key(Provider provider) const;
    // Replaces the stored key; a none or empty key removes it. The new key is written before
    // the old one goes, so a failed write keeps the old key. True when removing (a failed
    // delete is ignored) or when the new key was stored.
    bool setKey(const std::optional<std::string>& key, Provider provider);
    // Whether no key remains for the provider.
    bool removeKey(Provider provider);
    // The providers with a stored key, each with its hint; empty when the store fails.
    ProviderKeys savedKeys() const;
    // The same, or none when the store cannot be read (for callers that must say so).
    std::optional<ProviderKeys> savedKeysIfReadable() const;
    bool isStoreAvailable() const { return store_.isAvailable(); }

    // The masked form of a key: one "•" per character below 9 characters, else the first 3,
    // "…" and the last 4.
    static std::string hint(std::string_view key);
    // "Tralune · OpenAI API key".
    static std::string label(Provider provider);

private:
    SecretStore& store_;
};

}  // namespace tralune
