#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/HttpClient.h"
#include "core/runtime/Lifetime.h"
#include "core/runtime/MainQueue.h"
#include "core/runtime/Stream.h"
#include "core/runtime/Task.h"
#include "core/translation/Language.h"
#include "core/translation/Provider.h"
#include "core/translation/ResponsesRequest.h"
#include "core/translation/TranslationError.h"
#include "core/translation/TranslationTypes.h"

namespace tralune {

// What the translator needs from the rest of the application.
struct TranslatorEnvironment {
    MainQueue* main = nullptr;
    HttpClient* http = nullptr;
    // The stored key of a provider (the keychain); nullopt when there is none.
    std::function<std::optional<std::string>(Provider)> storedKey;
    // Whether model reasoning ("thinking") is on, read at the start of every request.
    std::function<bool()> thinkingEnabled;
    // Replaces scheme, host and port of every provider (TRALUNE_API_URL).
    std::optional<std::string> apiURL;
    Duration inactivityLimit = seconds(45);
};

// Turns one request (a text or a screen image, a target, a provider and a model) into a live
// stream of events. Main thread only; the network waits happen off it.
class Translator {
public:
    using EventStream = Stream<TranslationEvent, TranslationError>;

    // Reasoning settings tried in order while thinking is off; nullopt sends no setting.
    static constexpr std::array<std::optional<std::string_view>, 3> quietEfforts{
        std::optional<std::string_view>("none"), std::optional<std::string_view>("minimal"),
        std::nullopt};

    explicit Translator(TranslatorEnvironment environment);
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // The application's translator, created on first use from the environment installed with
    // configureShared().
    static Translator& shared();
    static void configureShared(TranslatorEnvironment environment);

    // Returns at once; the stream ends normally, or with one error. Abandoning it cancels the
    // work and the pending network read.
    EventStream stream(TranslationInput input, const Language& target, Provider provider,
                       std::string model);
    // Drops the remembered keys so that the next request of every provider reads its key again.
    void forgetKeys();
    // The client configuration for one provider and key.
    ClientConfiguration makeClient(Provider provider, std::string_view key) const;
    // Sends one small request with the given key and model; `done` gets the first problem, or
    // nullopt when the provider answered. Cancelling the task drops the call and its result.
    Task verify(Provider provider, std::string key, std::string model,
                std::function<void(std::optional<TranslationError>)> done);

    // The remembered start position in quietEfforts of a provider and model, if any.
    std::optional<std::size_t> quietEffortIndex(Provider provider, std::string_view model) const;

    struct Job;

private:
    friend struct Job;
    static std::string indexKey(Provider provider, std::string_view model);

    TranslatorEnvironment env_;
    std::map<Provider, std::string> keys_;
    std::map<std::string, std::size_t> quietEffortIndex_;
    std::vector<std::weak_ptr<Job>> jobs_;
    Lifetime lifetime_;
};

}  // namespace tralune
