#include "platform/sim/demo/StandinProvider.h"

#include <nlohmann/json.hpp>

#include "core/translation/TranscriptionSplitter.h"

namespace tralune::sim {

namespace {

// The code in "… into French (fr)." of the instructions.
std::string targetCode(const std::string& instructions) {
    const auto into = instructions.find(" into ");
    if (into == std::string::npos) return "?";
    const auto open = instructions.find('(', into);
    const auto close = instructions.find(')', open == std::string::npos ? into : open);
    if (open == std::string::npos || close == std::string::npos) return "?";
    return instructions.substr(open + 1, close - open - 1);
}

// Words with the space or line break that follows them, so that joined they give the text back.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        current += c;
        if (c == ' ' || c == '\n') {
            out.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

}  // namespace

std::string StandinProvider::answer(const std::string& requestBody) {
    const auto body = nlohmann::json::parse(requestBody, nullptr, false);
    if (!body.is_object() || !body.contains("instructions") || !body["instructions"].is_string())
        return {};
    const std::string tag = "[" + targetCode(body["instructions"].get<std::string>()) + "] ";
    const auto& input = body.value("input", nlohmann::json());
    if (input.is_string()) return tag + input.get<std::string>();
    if (input.is_array()) {
        return std::string(kImageText) + "\n" + std::string(TranscriptionSplitter::separator) +
               "\n" + tag + kImageText;
    }
    return {};
}

std::unique_ptr<HttpTransfer> StandinProvider::send(HttpRequest request, HttpHandlers handlers) {
    const std::string text = answer(request.body);
    if (text.empty()) {
        scripted_.enqueue(ScriptedHttpClient::Response::body(
            400, R"({"error":{"message":"The demo's stand-in provider only translates."}})"));
    } else {
        auto response = ScriptedHttpClient::Response::textDeltas(words(text), pace_);
        response.chunks.front().after = firstPiece_;
        scripted_.enqueue(std::move(response));
    }
    return scripted_.send(std::move(request), std::move(handlers));
}

}  // namespace tralune::sim
