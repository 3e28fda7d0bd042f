#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/platform/HttpClient.h"
#include "core/runtime/MainQueue.h"
#include "core/translation/Language.h"
#include "core/translation/Provider.h"
#include "core/translation/Translator.h"

namespace tralune::app {

// `tralune translate` and `tralune verify`.
int runTranslate(std::span<char*> args);
int runVerify(std::span<char*> args);

// The stored settings the two commands start from.
struct StoredTranslationSettings {
    Provider provider = Provider::openRouter;
    std::map<std::string, std::string> models;  // by provider raw value
    bool thinkingEnabled = false;
    std::vector<Language> targets;

    std::string model(Provider p) const;
    static StoredTranslationSettings load();
};

// The key of a provider: the keychain's, else the provider's environment variable.
std::optional<std::string> lookUpKey(Provider provider);
// TRALUNE_API_URL, when set.
std::optional<std::string> apiURLOverride();

// Configures Translator::shared() for the application: the real HTTP client on `main`, keys from
// the keychain or the environment, thinking from the settings. Keep the returned client for as
// long as the translator may be used.
std::unique_ptr<HttpClient> installSharedTranslator(MainQueue& main);

// A headless main loop with the real HTTP client, and the translator built on them.
class HeadlessSession {
public:
    HeadlessSession(int argc, char** argv, bool thinkingEnabled);
    ~HeadlessSession();
    Translator& translator() { return *translator_; }
    MainQueue& main();
    // Runs the loop until quit() and returns its status.
    int exec();
    void quit(int status);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Translator> translator_;
};

}  // namespace tralune::app
