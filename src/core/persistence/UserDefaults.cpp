#include "core/persistence/UserDefaults.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/runtime/Log.h"

namespace tralune {

namespace {

// NSString-style leading-number parse: white space, optional sign, digits; garbage after is
// ignored and no digits read as zero.
double leadingNumber(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    double value = 0;
    const char* begin = s.data() + i;
    if (i < s.size() && s[i] == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), value);
    return ec == std::errc() ? value : 0;
}

bool leadingBoolean(const std::string& s) {
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '0')
            continue;
        return c == 'y' || c == 'Y' || c == 't' || c == 'T' || (c >= '1' && c <= '9');
    }
    return false;
}

std::int64_t clampToInteger(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2233720368547758e18) return INT64_MAX;
    if (v <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

}  // namespace

UserDefaults::UserDefaults(std::unique_ptr<DefaultsStorage> storage)
    : storage_(std::move(storage)), stored_(storage_->load()) {}

void UserDefaults::registerDefaults(const DefaultsDomain& defaults) {
    for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

std::optional<DefaultsValue> UserDefaults::object(const std::string& key) const {
    if (auto it = stored_.find(key); it != stored_.end()) return it->second;
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return std::nullopt;
}

bool UserDefaults::boolean(const std::string& key) const {
    auto value = object(key);
    if (!value) return false;
    if (auto* b = std::get_if<bool>(&*value)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&*value)) return *i != 0;
    if (auto* d = std::get_if<double>(&*value)) return *d != 0;
    if (auto* s = std::get_if<std::string>(&*value)) return leadingBoolean(*s);
    return false;
}

std::int64_t UserDefaults::integer(const std::string& key) const {
    auto value = object(key);
    if (!value) return 0;
    if (auto* b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int64_t>(&*value)) return *i;
    if (auto* d = std::get_if<double>(&*value)) return clampToInteger(*d);
    if (auto* s = std::get_if<std::string>(&*value)) return clampToInteger(leadingNumber(*s));
    return 0;
}

double UserDefaults::number(const std::string& key) const {
    auto value = object(key);
    if (!value) return 0;
    if (auto* b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&*value)) return *d;
    if (auto* s = std::get_if<std::string>(&*value)) return leadingNumber(*s);
    return 0;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    auto value = object(key);
    if (!value) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*value)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&*value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&*value)) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return std::string(buffer, end);
    }
    return std::nullopt;
}

std::optional<StringList> UserDefaults::stringList(const std::string& key) const {
    auto value = object(key);
    if (auto* list = value ? std::get_if<StringList>(&*value) : nullptr) return *list;
    return std::nullopt;
}

std::optional<StringMap> UserDefaults::stringMap(const std::string& key) const {
    auto value = object(key);
    if (auto* map = value ? std::get_if<StringMap>(&*value) : nullptr) return *map;
    return std::nullopt;
}

std::optional<Bytes> UserDefaults::data(const std::string& key) const {
    auto value = object(key);
    if (auto* bytes = value ? std::get_if<Bytes>(&*value) : nullptr) return *bytes;
    return std::nullopt;
}

void UserDefaults::set(const std::string& key, DefaultsValue value) {
    stored_.insert_or_assign(key, std::move(value));
    save();
}

void UserDefaults::remove(const std::string& key) {
    if (stored_.erase(key) > 0) save();
}

void UserDefaults::save() {
    if (!storage_->save(stored_)) Logger("defaults").error("Could not save the settings");
}

}  // namespace tralune
