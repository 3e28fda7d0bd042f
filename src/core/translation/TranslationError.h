#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/translation/Provider.h"
#include "core/translation/ResponsesCall.h"

namespace tralune {

// Every failure of a translation request reaches the user as one of these eight kinds, each
// with one fixed message.
class TranslationError {
public:
    enum class Kind {
        missingKey,
        unauthorized,
        imageUnsupported,
        server,
        rateLimited,
        offline,
        timedOut,
        noTextInImage,
    };

    static TranslationError missingKey(Provider p) { return {Kind::missingKey, p, {}}; }
    static TranslationError unauthorized(Provider p) { return {Kind::unauthorized, p, {}}; }
    static TranslationError imageUnsupported(std::string model) {
        return {Kind::imageUnsupported, std::nullopt, std::move(model)};
    }
    static TranslationError server(std::string message) {
        return {Kind::server, std::nullopt, std::move(message)};
    }
    static TranslationError rateLimited() { return {Kind::rateLimited, std::nullopt, {}}; }
    static TranslationError offline() { return {Kind::offline, std::nullopt, {}}; }
    static TranslationError timedOut() { return {Kind::timedOut, std::nullopt, {}}; }
    static TranslationError noTextInImage() { return {Kind::noTextInImage, std::nullopt, {}}; }

    Kind kind() const { return kind_; }
    // The provider of `missingKey` and `unauthorized`.
    std::optional<Provider> provider() const { return provider_; }
    // The model of `imageUnsupported`, the message of `server`; empty otherwise.
    const std::string& payload() const { return payload_; }
    // The case's name as written in code ("missingKey", "server", …), for scripts.
    std::string_view caseName() const;
    // The text shown to the user.
    std::string message() const;

    bool operator==(const TranslationError&) const = default;

private:
    TranslationError(Kind kind, std::optional<Provider> provider, std::string payload)
        : kind_(kind), provider_(provider), payload_(std::move(payload)) {}
    Kind kind_;
    std::optional<Provider> provider_;
    std::string payload_;
};

// Whatever a request can fail with: an error already classified, or one of the client's.
using RequestError = std::variant<TranslationError, ClientFailure>;

// Classifies any failure of a request to `provider` made with `model`. Never fails.
TranslationError map(const RequestError& error, Provider provider, std::string_view model);

// The provider refused the request in a way that the next reasoning setting may fix: a 400
// without a readable error body, or an error message that mentions reasoning.
bool rejectsReasoning(const RequestError& error);

// A failure to read the event stream itself; dropped once text has arrived.
bool isTrailingNoise(const RequestError& error);

}  // namespace tralune
