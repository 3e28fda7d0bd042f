#include "app/DefaultsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "core/persistence/AppPaths.h"
#include "core/persistence/AtomicFile.h"
#include "core/persistence/JsonFileDefaults.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/Base64.h"
#include "core/runtime/Log.h"

namespace tralune::app {

namespace {

using nlohmann::json;

constexpr const char* kUsage =
    "usage: tralune defaults read [KEY]\n"
    "       tralune defaults write KEY -bool|-int|-float|-string|-data VALUE\n"
    "       tralune defaults write KEY -array [VALUE…]\n"
    "       tralune defaults write KEY -dict [KEY VALUE…]\n"
    "       tralune defaults delete KEY\n";

struct UsageError {
    std::string reason;
};

// Remembers whether the last save reached the disk, which the settings domain keeps to itself.
class CheckedStorage final : public DefaultsStorage {
public:
    explicit CheckedStorage(std::unique_ptr<DefaultsStorage> inner) : inner_(std::move(inner)) {}
    DefaultsDomain load() override { return inner_->load(); }
    bool save(const DefaultsDomain& domain) override {
        return lastSaveSucceeded = inner_->save(domain);
    }
    bool lastSaveSucceeded = true;

private:
    std::unique_ptr<DefaultsStorage> inner_;
};

// Shows the settings domain's own complaints (a damaged or unreadable file) on the terminal.
class ErrorsToStderr final : public LogSink {
public:
    void write(const LogRecord& record) override {
        if (record.level != LogLevel::error) return;
        std::fprintf(stderr, "tralune defaults: %.*s\n", static_cast<int>(record.message.size()),
                     record.message.data());
    }
};

class ScopedSink {
public:
    ScopedSink() : sink_(std::make_shared<ErrorsToStderr>()) { logging::addSink(sink_); }
    ~ScopedSink() { logging::removeSink(sink_); }

private:
    std::shared_ptr<LogSink> sink_;
};

// A stored value as plain JSON. Data has no JSON counterpart: it shows as {"data": BASE64}.
json plain(const DefaultsValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Bytes>)
                return {{"data", base64Encode(v)}};
            else
                return json(v);
        },
        value);
}

void print(const json& value) {
    std::printf("%s\n", value.dump(2, ' ', false, json::error_handler_t::replace).c_str());
}

bool parseBool(std::string_view text, bool& out) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "yes" || lower == "1") return out = true, true;
    if (lower == "false" || lower == "no" || lower == "0") return out = false, true;
    return false;
}

DefaultsValue parseValue(std::string_view type, const std::vector<std::string>& values) {
    if (type == "-array") return StringList(values.begin(), values.end());
    if (type == "-dict") {
        if (values.size() % 2 != 0) throw UsageError{"-dict needs pairs of KEY VALUE"};
        StringMap map;
        for (std::size_t i = 0; i < values.size(); i += 2)
            map.insert_or_assign(values[i], values[i + 1]);
        return map;
    }
    if (values.size() != 1) throw UsageError{std::string(type) + " needs exactly one VALUE"};
    const std::string& text = values.front();
    if (type == "-string") return text;
    if (type == "-data") return Bytes(text.begin(), text.end());
    if (type == "-bool") {
        bool b = false;
        if (!parseBool(text, b))
            throw UsageError{"-bool takes true, false, yes, no, 1 or 0, not '" + text + "'"};
        return b;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (type == "-int") {
        std::int64_t i = 0;
        auto [end, ec] = std::from_chars(first, last, i);
        if (text.empty() || ec != std::errc() || end != last)
            throw UsageError{"-int takes a whole number, not '" + text + "'"};
        return i;
    }
    if (type == "-float") {
        double d = 0;
        auto [end, ec] = std::from_chars(first, last, d);
        if (text.empty() || ec != std::errc() || end != last || !std::isfinite(d)) {
            throw UsageError{"-float takes a finite number, not '" + text + "'"};
        }
        return d;
    }
    throw UsageError{"unknown type '" + std::string(type) + "'"};
}

std::optional<DefaultsDomain> readDomain(const std::filesystem::path& file) {
    const FileRead read = readWholeFile(file);
    if (read.status == FileRead::Status::missing) return DefaultsDomain{};
    if (read.status == FileRead::Status::unreadable) {
        std::fprintf(stderr, "tralune defaults: cannot read %s: %s\n", file.string().c_str(),
                     read.error.c_str());
        return std::nullopt;
    }
    try {
        return decodeDefaultsDomain(read.contents);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tralune defaults: %s is damaged (%s)\n", file.string().c_str(),
                     e.what());
        return std::nullopt;
    }
}

int noValue(const std::string& key) {
    std::fprintf(stderr, "tralune defaults: no value is stored for '%s'\n", key.c_str());
    return kExitFailure;
}

int saved(const CheckedStorage& storage, const std::filesystem::path& file) {
    if (storage.lastSaveSucceeded) return kExitOk;
    std::fprintf(stderr,
                 "tralune defaults: could not save the settings to %s; nothing was changed\n",
                 file.string().c_str());
    return kExitFailure;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError{"missing the action"};
    const std::string& action = args[0];
    const std::filesystem::path file = AppPaths::fromProcessEnvironment().defaultsFile();
    auto checked = std::make_unique<CheckedStorage>(std::make_unique<JsonFileDefaults>(file));
    CheckedStorage& storage = *checked;

    if (action == "read") {
        if (args.size() > 2) throw UsageError{"read takes at most one KEY"};
        // Reading only looks: a damaged file is reported and left where it is.
        const auto stored = readDomain(file);
        if (!stored) return kExitFailure;
        if (args.size() == 1) {
            json domain = json::object();
            for (const auto& [key, value] : *stored) domain[key] = plain(value);
            print(domain);
            return kExitOk;
        }
        const auto found = stored->find(args[1]);
        if (found == stored->end()) return noValue(args[1]);
        print(plain(found->second));
        return kExitOk;
    }
    if (action == "write") {
        if (args.size() < 3) throw UsageError{"write needs KEY, a type and a value"};
        if (args[1].empty()) throw UsageError{"KEY is empty"};
        const DefaultsValue value =
            parseValue(args[2], std::vector<std::string>(args.begin() + 3, args.end()));
        UserDefaults defaults(std::move(checked));
        defaults.set(args[1], value);
        return saved(storage, file);
    }
    if (action == "delete") {
        if (args.size() != 2) throw UsageError{"delete takes one KEY"};
        UserDefaults defaults(std::move(checked));
        if (!defaults.hasStoredValue(args[1])) return noValue(args[1]);
        defaults.remove(args[1]);
        return saved(storage, file);
    }
    throw UsageError{"unknown action '" + action + "'"};
}

}  // namespace

int runDefaults(std::span<char*> args) {
    ScopedSink errors;
    try {
        return run(std::vector<std::string>(args.begin(), args.end()));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "tralune defaults: %s\n%s", e.reason.c_str(), kUsage);
        return kExitUsage;
    }
}

}  // namespace tralune::app
