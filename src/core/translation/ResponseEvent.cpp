#include "core/translation/ResponseEvent.h"

#include <nlohmann/json.hpp>

namespace tralune {

namespace {
using nlohmann::json;

std::string stringAt(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const json& objectAt(const json& object, const char* key) {
    static const json empty = json::object();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

bool isBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}
}  // namespace

std::optional<ResponseEvent> decodeResponseEvent(const ServerSentEvent& event) {
    ResponseEvent out;
    json body;
    if (event.data == "[DONE]" || isBlank(event.data)) {
        body = json::object();
    } else {
        body = json::parse(event.data, nullptr, /*allow_exceptions=*/false);
        if (body.is_discarded()) return std::nullopt;
    }
    out.type = stringAt(body, "type");
    if (out.type.empty()) out.type = event.type;

    if (out.type == "response.output_text.delta") {
        out.kind = ResponseEvent::Kind::textDelta;
        out.text = stringAt(body, "delta");
    } else if (out.type == "error") {
        out.kind = ResponseEvent::Kind::error;
        out.text = stringAt(body, "message");
        if (out.text.empty()) out.text = stringAt(objectAt(body, "error"), "message");
    } else if (out.type == "response.failed") {
        out.kind = ResponseEvent::Kind::failed;
        out.text = stringAt(objectAt(objectAt(body, "response"), "error"), "message");
    } else if (out.type == "response.incomplete") {
        out.kind = ResponseEvent::Kind::incomplete;
    }
    return out;
}

}  // namespace tralune
