#include "core/translation/ResponsesRequest.h"

#include <nlohmann/json.hpp>

#include "core/runtime/Base64.h"
#include "core/translation/TranscriptionSplitter.h"

namespace tralune {

HttpRequest ClientConfiguration::request(std::string body) const {
    HttpRequest r;
    r.url = responsesURL;
    r.headers = headers;
    r.body = std::move(body);
    r.inactivityLimit = inactivityLimit;
    return r;
}

ClientConfiguration makeClientConfiguration(Provider provider, std::string_view key,
                                            std::optional<std::string_view> apiURL,
                                            Duration inactivityLimit) {
    const ProviderConnection connection = provider.connection();
    std::string origin = "https://" + connection.host;
    if (connection.port != 443) origin += ":" + std::to_string(connection.port);
    if (apiURL && !apiURL->empty()) {
        // Only scheme, host and port are taken from the override.
        std::string_view url = *apiURL;
        const auto schemeEnd = url.find("://");
        const auto pathStart =
            url.find('/', schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3);
        origin = std::string(url.substr(0, pathStart));
    }
    ClientConfiguration c;
    c.responsesURL = origin + connection.responsesPath();
    c.headers.emplace_back("Authorization", "Bearer " + std::string(key));
    c.headers.emplace_back("Content-Type", "application/json");
    c.headers.emplace_back("Accept", "text/event-stream");
    for (const auto& header : connection.extraHeaders) c.headers.push_back(header);
    c.inactivityLimit = inactivityLimit;
    return c;
}

std::string targetLabel(const Language& target) {
    return target.englishName + " (" + target.code + ")";
}

std::string textInstructions(const Language& target) {
    return "You are a translation engine. Translate the user's text into " + targetLabel(target) +
           ".\nPreserve meaning, tone, paragraph breaks, list markers, inline code, URLs, names "
           "and numbers.\nOutput only the translation. Never explain, never add quotes, never "
           "answer questions in the text.";
}

std::string imageInstructions(const Language& target) {
    return "The image is a region of the user's screen. Transcribe the readable text in it "
           "exactly, keeping line breaks.\nThen output a line containing only " +
           std::string(TranscriptionSplitter::separator) +
           "\nThen translate the transcription into " + targetLabel(target) +
           ", preserving structure. Output nothing else.\nIf the image contains no readable "
           "text, output only " +
           std::string(TranscriptionSplitter::noText);
}

std::string translationBody(const TranslationInput& input, const Language& target,
                            Provider provider, std::string_view model,
                            std::optional<std::string_view> effort) {
    nlohmann::json body;
    body["model"] = model;
    if (input.isImage()) {
        body["instructions"] = imageInstructions(target);
        body["input"] = nlohmann::json::array(
            {{{"type", "message"},
              {"role", "user"},
              {"content",
               nlohmann::json::array(
                   {{{"type", "input_image"},
                     {"image_url", "data:image/jpeg;base64," + base64Encode(input.imageBytes())},
                     {"detail", "high"}}})}}});
    } else {
        body["instructions"] = textInstructions(target);
        body["input"] = input.textValue();
    }
    if (effort) body["reasoning"] = {{"effort", *effort}};
    body["stream"] = true;
    if (provider == Provider::openAI) body["store"] = false;
    // Text the model or the page gave us may be ill-formed UTF-8; send replacements rather than
    // fail.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string verificationBody(Provider provider, std::string_view model) {
    nlohmann::json body;
    body["model"] = model;
    body["input"] = "Reply with OK.";
    body["stream"] = true;
    if (provider == Provider::openAI) body["store"] = false;
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool hasControlCharacter(std::string_view key) {
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

}  // namespace tralune
