#include <gtest/gtest.h>

#include "core/translation/TranslationError.h"

namespace tralune {
namespace {

using E = TranslationError;

TEST(TranslationError, Messages) {
    const std::vector<std::pair<E, std::string>> cases = {
        {E::missingKey(Provider::openRouter), "No API key for OpenRouter yet"},
        {E::unauthorized(Provider::openRouter), "The OpenRouter API key is invalid or expired"},
        {E::unauthorized(Provider::deepSeek), "The DeepSeek API key is invalid or expired"},
        {E::imageUnsupported("m1"),
         "m1 can\u2019t read images. Choose a model that can in Settings \u203A Service."},
        {E::server("Boom"), "Boom"},
        {E::server(""), "The provider returned an error"},
        {E::rateLimited(), "Too many requests. Wait a moment and try again."},
        {E::offline(), "You\u2019re offline"},
        {E::timedOut(), "The provider took too long to respond"},
        {E::noTextInImage(), "No text to translate in the selected area"},
    };
    for (const auto& [error, message] : cases)
        EXPECT_EQ(error.message(), message) << error.caseName();
    EXPECT_NE(E::server("a"), E::server("b"));
    EXPECT_NE(E::missingKey(Provider::openAI), E::missingKey(Provider::deepSeek));
}

ErrorBody body(std::string message, std::string type = {}, std::string code = {}) {
    return ErrorBody{400, std::move(message), std::move(type), "", std::move(code)};
}

TEST(TranslationError, MapClassifiesEveryFamily) {
    using C = NetworkError::Code;
    const Provider p = Provider::deepSeek;
    const std::vector<std::pair<RequestError, E>> cases = {
        {E::noTextInImage(), E::noTextInImage()},
        {ClientFailure{NetworkError{C::notConnected, "x"}}, E::offline()},
        {ClientFailure{NetworkError{C::connectionLost, "x"}}, E::offline()},
        {ClientFailure{NetworkError{C::cannotFindHost, "x"}}, E::offline()},
        {ClientFailure{NetworkError{C::timedOut, "x"}}, E::timedOut()},
        {ClientFailure{NetworkError{C::cannotConnect, "Could not connect to the server."}},
         E::server("Could not connect to the server.")},
        {ClientFailure{HttpStatusFailure{401}}, E::unauthorized(p)},
        {ClientFailure{HttpStatusFailure{403}}, E::unauthorized(p)},
        {ClientFailure{HttpStatusFailure{429}}, E::rateLimited()},
        {ClientFailure{HttpStatusFailure{500}}, E::server("The provider returned HTTP 500")},
        {ClientFailure{HttpStatusFailure{502}}, E::server("The provider returned HTTP 502")},
        {ClientFailure{body("Whatever", "invalid_request_error", "invalid_api_key")},
         E::unauthorized(p)},
        {ClientFailure{body("x", "authentication_error")}, E::unauthorized(p)},
        {ClientFailure{body("No auth credentials found", "", "401")}, E::unauthorized(p)},
        {ClientFailure{body("User not found.")}, E::unauthorized(p)},
        {ClientFailure{body("Rate limited")}, E::rateLimited()},
        {ClientFailure{body("Too many requests")}, E::server("Too many requests")},
        {ClientFailure{body("The image input is not supported by this model")},
         E::imageUnsupported("m1")},
        {ClientFailure{body("No endpoints found that support image input")},
         E::imageUnsupported("m1")},
        {ClientFailure{body("This model has no image modalities")}, E::imageUnsupported("m1")},
        {ClientFailure{body("Invalid image data")}, E::server("Invalid image data")},
        {ClientFailure{body("Invalid Model ID", "invalid_request_error")},
         E::server("Invalid Model ID")},
        {ClientFailure{StreamFailure{"unreadable"}}, E::server("unreadable")},
        {ClientFailure{OtherFailure{}}, E::server("")},
    };
    for (const auto& [error, expected] : cases) {
        EXPECT_EQ(map(error, p, "m1"), expected) << expected.message();
    }
}

TEST(TranslationError, RejectsReasoning) {
    EXPECT_TRUE(rejectsReasoning(ClientFailure{HttpStatusFailure{400}}));
    EXPECT_FALSE(rejectsReasoning(ClientFailure{HttpStatusFailure{422}}));
    EXPECT_TRUE(rejectsReasoning(ClientFailure{body("Unsupported value: 'reasoning.effort'")}));
    EXPECT_FALSE(rejectsReasoning(ClientFailure{body("Invalid model id")}));
    EXPECT_FALSE(rejectsReasoning(ClientFailure{ErrorBody{400, "bad", "reasoning_type", "", ""}}));
    EXPECT_TRUE(rejectsReasoning(E::server("REASONING is not supported")));
    EXPECT_FALSE(rejectsReasoning(E::imageUnsupported("reasoning-model")));
    EXPECT_FALSE(
        rejectsReasoning(ClientFailure{NetworkError{NetworkError::Code::other, "reasoning"}}));
    EXPECT_TRUE(isTrailingNoise(ClientFailure{StreamFailure{}}));
    EXPECT_FALSE(isTrailingNoise(ClientFailure{NetworkError{}}));
}

}  // namespace
}  // namespace tralune
