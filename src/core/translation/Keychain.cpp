#include "core/translation/Keychain.h"

#include "core/runtime/TextUtil.h"

namespace tralune {

namespace {
const Logger& log() {
    static const Logger logger("keychain");
    return logger;
}
}  // namespace

std::optional<std::string> Keychain::key(Provider provider) const {
    auto data = store_.secret(kService, provider.rawValue());
    if (!data || !isValidUtf8(*data)) return std::nullopt;
    return data;
}

bool Keychain::setKey(const std::optional<std::string>& key, Provider provider) {
    if (!key || key->empty()) {
        removeKey(provider);
        return true;
    }
    const SecretItemInfo item{std::string(kService), std::string(provider.rawValue()),
                              label(provider), hint(*key)};
    const bool stored = store_.store(item, *key);
    if (!stored) log().error("Could not store the API key for " + std::string(provider.rawValue()));
    return stored;
}

bool Keychain::removeKey(Provider provider) {
    const bool removed = store_.remove(kService, provider.rawValue());
    if (!removed)
        log().error("Could not remove the API key for " + std::string(provider.rawValue()));
    return removed;
}

std::optional<ProviderKeys> Keychain::savedKeysIfReadable() const {
    auto items = store_.items(kService);
    if (!items) return std::nullopt;
    ProviderKeys keys;
    for (const auto& item : *items) {
        const auto provider = Provider::fromRawValue(item.account);
        if (!provider) continue;
        keys[*provider] = item.hint && !item.hint->empty() ? *item.hint : std::string(kUnknownHint);
    }
    return keys;
}

ProviderKeys Keychain::savedKeys() const {
    return savedKeysIfReadable().value_or(ProviderKeys{});
}

std::string Keychain::hint(std::string_view key) {
    const std::size_t count = graphemeCount(key);
    if (count < 9) {
        std::string bullets;
        for (std::size_t i = 0; i < count; ++i) bullets += "•";
        return bullets;
    }
    return std::string(graphemePrefix(key, 3)) + "…" + std::string(graphemeSuffix(key, 4));
}

std::string Keychain::label(Provider provider) {
    return "Tralune · " + std::string(provider.displayName()) + " API key";
}

}  // namespace tralune
