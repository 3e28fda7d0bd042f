#include "core/translation/TranslationError.h"

#include <algorithm>

#include "core/runtime/Texts.h"

namespace tralune {

namespace {
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

TranslationError fromNetwork(const NetworkError& error) {
    using C = NetworkError::Code;
    switch (error.code) {
        case C::notConnected:
        case C::cannotFindHost:
        case C::connectionLost:
            return TranslationError::offline();
        case C::timedOut:
            return TranslationError::timedOut();
        default:
            return TranslationError::server(error.description);
    }
}

TranslationError fromStatus(int status, Provider provider) {
    if (status == 401 || status == 403) return TranslationError::unauthorized(provider);
    if (status == 429) return TranslationError::rateLimited();
    return TranslationError::server(
        localizedFormat("The provider returned HTTP %1", {static_cast<long long>(status)}));
}

TranslationError fromBody(const ErrorBody& body, Provider provider, std::string_view model) {
    const std::string text = lowered(body.type + " " + body.code + " " + body.message);
    for (std::string_view word : {"auth", "api key", "api_key", "no cookie", "user not found"}) {
        if (contains(text, word)) return TranslationError::unauthorized(provider);
    }
    if (contains(text, "rate") && contains(text, "limit")) return TranslationError::rateLimited();
    if (contains(text, "image") && (contains(text, "support") || contains(text, "modalit"))) {
        return TranslationError::imageUnsupported(std::string(model));
    }
    return TranslationError::server(body.message);
}
}  // namespace

std::string_view TranslationError::caseName() const {
    switch (kind_) {
        case Kind::missingKey:
            return "missingKey";
        case Kind::unauthorized:
            return "unauthorized";
        case Kind::imageUnsupported:
            return "imageUnsupported";
        case Kind::server:
            return "server";
        case Kind::rateLimited:
            return "rateLimited";
        case Kind::offline:
            return "offline";
        case Kind::timedOut:
            return "timedOut";
        case Kind::noTextInImage:
            return "noTextInImage";
    }
    return "server";
}

std::string TranslationError::message() const {
    const std::string name = provider_ ? std::string(provider_->displayName()) : std::string();
    switch (kind_) {
        case Kind::missingKey:
            return localizedFormat("No API key for %1 yet", {name});
        case Kind::unauthorized:
            return localizedFormat("The %1 API key is invalid or expired", {name});
        case Kind::imageUnsupported:
            return localizedFormat(
                "%1 can’t read images. Choose a model that can in Settings › Service.", {payload_});
        case Kind::server:
            return payload_.empty() ? localized("The provider returned an error") : payload_;
        case Kind::rateLimited:
            return localized("Too many requests. Wait a moment and try again.");
        case Kind::offline:
            return localized("You’re offline");
        case Kind::timedOut:
            return localized("The provider took too long to respond");
        case Kind::noTextInImage:
            return localized("No text to translate in the selected area");
    }
    return payload_;
}

TranslationError map(const RequestError& error, Provider provider, std::string_view model) {
    if (auto* classified = std::get_if<TranslationError>(&error)) return *classified;
    const auto& failure = std::get<ClientFailure>(error);
    if (auto* network = std::get_if<NetworkError>(&failure)) return fromNetwork(*network);
    if (auto* status = std::get_if<HttpStatusFailure>(&failure)) {
        return fromStatus(status->status, provider);
    }
    if (auto* body = std::get_if<ErrorBody>(&failure)) return fromBody(*body, provider, model);
    if (auto* stream = std::get_if<StreamFailure>(&failure)) {
        return TranslationError::server(stream->description);
    }
    return TranslationError::server(std::get<OtherFailure>(failure).description);
}

bool rejectsReasoning(const RequestError& error) {
    if (auto* classified = std::get_if<TranslationError>(&error)) {
        return classified->kind() == TranslationError::Kind::server &&
               contains(lowered(classified->payload()), "reasoning");
    }
    const auto& failure = std::get<ClientFailure>(error);
    if (auto* status = std::get_if<HttpStatusFailure>(&failure)) return status->status == 400;
    if (auto* body = std::get_if<ErrorBody>(&failure)) {
        return contains(lowered(body->message), "reasoning");
    }
    return false;
}

bool isTrailingNoise(const RequestError& error) {
    auto* failure = std::get_if<ClientFailure>(&error);
    return failure && std::holds_alternative<StreamFailure>(*failure);
}

}  // namespace tralune
