#include <sstream>

#include "StandinServer.h"

namespace tralune::standin {

namespace {
using nlohmann::json;

// The target label out of the instructions ("… into Japanese (ja).", "… into French (fr), …").
std::string targetLabel(const std::string& instructions) {
    const auto at = instructions.find(" into ");
    if (at == std::string::npos) return "?";
    const auto start = at + 6;
    const auto end = instructions.find_first_of(".,\n", instructions.find(')', start));
    return instructions.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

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

Reply demoReply(const RecordedRequest& request, std::chrono::milliseconds pace) {
    const json body = request.json();
    if (!request.path.ends_with("/responses") || !body.is_object()) {
        return Reply::errorBody(404, "Unknown endpoint " + request.path, "invalid_request_error");
    }
    std::string answer;
    const std::string instructions = body.value("instructions", "");
    if (body.contains("input") && body["input"].is_string()) {
        const std::string text = body["input"].get<std::string>();
        answer = instructions.empty() ? "OK" : "[" + targetLabel(instructions) + "] " + text;
    } else {
        const std::string transcription = "Text seen in the image";
        answer = transcription + "\n@@TRALUNE_TRANSLATION@@\n[" + targetLabel(instructions) + "] " +
                 transcription;
    }
    Reply reply = Reply::events();
    reply.created();
    for (const auto& word : words(answer)) {
        reply.pause(pace);
        reply.delta(word);
    }
    reply.completed();
    return reply;
}

std::vector<Reply> repliesFromScript(const json& script) {
    std::vector<Reply> out;
    if (!script.is_array()) return out;
    for (const json& item : script) {
        const int status = item.value("status", 200);
        if (item.contains("error")) {
            const json& e = item["error"];
            out.push_back(Reply::errorBody(status, e.value("message", ""), e.value("type", ""),
                                           e.contains("code") ? e["code"] : json(nullptr)));
            continue;
        }
        if (item.contains("body") || status >= 300) {
            out.push_back(Reply::body(status, item.value("contentType", "text/plain"),
                                      item.value("body", "")));
            continue;
        }
        Reply reply = Reply::events();
        reply.created();
        const auto pause = std::chrono::milliseconds(item.value("pauseMs", 0));
        for (const json& piece : item.value("pieces", json::array())) {
            if (pause.count() > 0) reply.pause(pause);
            reply.delta(piece.is_string() ? piece.get<std::string>() : piece.dump());
        }
        if (item.value("drop", false)) {
            reply.drop();
        } else if (item.value("stall", false)) {
            reply.stall();
        } else {
            reply.completed();
        }
        out.push_back(std::move(reply));
    }
    return out;
}

}  // namespace tralune::standin
