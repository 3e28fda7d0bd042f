#include "core/persistence/JsonFileDefaults.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/persistence/AtomicFile.h"
#include "core/runtime/Base64.h"
#include "core/runtime/Log.h"

namespace tralune {

using nlohmann::json;

namespace {

json encodeValue(const DefaultsValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return {{"bool", v}};
            else if constexpr (std::is_same_v<V, std::int64_t>)
                return {{"int", v}};
            else if constexpr (std::is_same_v<V, double>)
                return {{"double", v}};
            else if constexpr (std::is_same_v<V, std::string>)
                return {{"string", v}};
            else if constexpr (std::is_same_v<V, StringList>)
                return {{"array", v}};
            else if constexpr (std::is_same_v<V, StringMap>)
                return {{"dict", v}};
            else
                return {{"data", base64Encode(v)}};
        },
        value);
}

DefaultsValue decodeValue(const std::string& key, const json& tagged) {
    auto bad = [&](const std::string& why) {
        return std::invalid_argument("value of \"" + key + "\" " + why);
    };
    if (!tagged.is_object() || tagged.size() != 1) throw bad("is not a single-type object");
    const auto first = tagged.begin();
    const std::string& tag = first.key();
    const json& v = first.value();
    if (tag == "bool" && v.is_boolean()) return v.get<bool>();
    if (tag == "int" && v.is_number_integer()) return v.get<std::int64_t>();
    if (tag == "double" && v.is_number()) return v.get<double>();
    if (tag == "string" && v.is_string()) return v.get<std::string>();
    if (tag == "array" && v.is_array()) {
        StringList list;
        for (const auto& item : v) {
            if (!item.is_string()) throw bad("has a non-string array item");
            list.push_back(item.get<std::string>());
        }
        return list;
    }
    if (tag == "dict" && v.is_object()) {
        StringMap map;
        for (const auto& [k, item] : v.items()) {
            if (!item.is_string()) throw bad("has a non-string dictionary value");
            map.emplace(k, item.get<std::string>());
        }
        return map;
    }
    if (tag == "data" && v.is_string()) {
        if (auto bytes = base64Decode(v.get<std::string>())) return *bytes;
        throw bad("is not valid base64 data");
    }
    throw bad("has an unknown type \"" + tag + "\" or a value of the wrong kind");
}

std::string timestamp(WallTime at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

}  // namespace

std::string encodeDefaultsDomain(const DefaultsDomain& domain) {
    json root = json::object();
    for (const auto& [key, value] : domain) root[key] = encodeValue(value);
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

DefaultsDomain decodeDefaultsDomain(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::invalid_argument(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) throw std::invalid_argument("the top level is not an object");
    DefaultsDomain domain;
    for (const auto& [key, tagged] : root.items()) domain.emplace(key, decodeValue(key, tagged));
    return domain;
}

JsonFileDefaults::JsonFileDefaults(std::filesystem::path file, std::function<WallTime()> now)
    : file_(std::move(file)), now_(std::move(now)) {}

DefaultsDomain JsonFileDefaults::load() {
    const FileRead read = readWholeFile(file_);
    if (read.status == FileRead::Status::missing) return {};
    if (read.status == FileRead::Status::unreadable) {
        // Leave it where it is: it may be readable next time, and saving would replace it.
        Logger("defaults").error("Settings file unreadable, starting empty: " + read.error);
        writable_ = false;
        return {};
    }
    try {
        return decodeDefaultsDomain(read.contents);
    } catch (const std::invalid_argument& e) {
        keepAside(e.what());
        return {};
    }
}

void JsonFileDefaults::keepAside(const std::string& reason) {
    const std::string stem = file_.string() + ".corrupt-" + timestamp(now_());
    std::filesystem::path aside = stem;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
    std::filesystem::rename(file_, aside, ec);
    if (ec) writable_ = false;  // never replace a file we could not keep aside
    Logger("defaults")
        .error("Settings file is damaged (" + reason + "); kept as " + aside.string() +
               (ec ? " failed: " + ec.message() : ""));
}

bool JsonFileDefaults::save(const DefaultsDomain& domain) {
    if (!writable_) {
        Logger("defaults")
            .error("Not saving settings over " + file_.string() + ", which could not be read");
        return false;
    }
    std::string error;
    if (writeFileAtomically(file_, encodeDefaultsDomain(domain), &error)) return true;
    Logger("defaults").error(error);
    return false;
}

}  // namespace tralune
