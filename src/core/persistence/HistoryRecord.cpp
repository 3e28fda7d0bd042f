#include "core/persistence/HistoryRecord.h"

#include <nlohmann/json.hpp>

#include "core/runtime/Sha256.h"

namespace tralune {

std::string HistoryRecord::keyFor(std::string_view source, std::string_view target) {
    std::string input;
    input.reserve(target.size() + 1 + source.size());
    input.append(target);
    input.push_back('\x01');
    input.append(source);
    const auto digest = sha256(input);
    if (!digest) return {};  // an empty key matches nothing saved
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(24);
    for (int i = 0; i < 12; ++i) {
        hex.push_back(kDigits[(*digest)[i] >> 4]);
        hex.push_back(kDigits[(*digest)[i] & 0x0F]);
    }
    return hex;
}

std::optional<std::string> encodeHistoryLine(const HistoryRecord& r) {
    const auto date = formatIsoDate(r.date);
    if (!date) return std::nullopt;
    nlohmann::ordered_json j;
    j["id"] = r.id.string();
    j["date"] = *date;
    j["key"] = r.key;
    if (r.app) j["app"] = *r.app;
    j["source"] = r.source;
    if (r.sourceLanguage) j["sourceLanguage"] = *r.sourceLanguage;
    j["target"] = r.target;
    j["translation"] = r.translation;
    j["provider"] = r.provider;
    j["model"] = r.model;
    if (r.thumbnail) j["thumbnail"] = *r.thumbnail;
    try {
        return j.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // invalid UTF-8 in a text
    }
}

namespace {
const std::string* stringAt(const nlohmann::json& j, const char* name) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

// An optional key that is present but not a string makes the line unreadable: better to skip
// it than to silently drop part of what the user saved.
bool optionalString(const nlohmann::json& j, const char* name, std::optional<std::string>& out) {
    const auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
}  // namespace

std::optional<HistoryRecord> decodeHistoryLine(std::string_view line) {
    const auto j = nlohmann::json::parse(line.begin(), line.end(), nullptr,
                                         /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    const auto* id = stringAt(j, "id");
    const auto* date = stringAt(j, "date");
    const auto* key = stringAt(j, "key");
    const auto* source = stringAt(j, "source");
    const auto* target = stringAt(j, "target");
    const auto* translation = stringAt(j, "translation");
    const auto* provider = stringAt(j, "provider");
    const auto* model = stringAt(j, "model");
    if (!id || !date || !key || !source || !target || !translation || !provider || !model) {
        return std::nullopt;
    }
    HistoryRecord r;
    const auto uuid = Uuid::parse(*id);
    const auto when = parseIsoDate(*date);
    if (!uuid || !when) return std::nullopt;
    r.id = *uuid;
    r.date = *when;
    r.key = *key;
    r.source = *source;
    r.target = *target;
    r.translation = *translation;
    r.provider = *provider;
    r.model = *model;
    if (!optionalString(j, "app", r.app) ||
        !optionalString(j, "sourceLanguage", r.sourceLanguage) ||
        !optionalString(j, "thumbnail", r.thumbnail)) {
        return std::nullopt;
    }
    return r;
}

}  // namespace tralune
