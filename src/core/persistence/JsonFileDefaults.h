#pragma once

#include <filesystem>
#include <functional>

#include "core/platform/Clock.h"
#include "core/platform/DefaultsStorage.h"

namespace tralune {

// The user-defaults domain as one JSON file. Each value is tagged with its type so that every
// type round-trips exactly: {"holdDelay": {"double": 0.3}, "targets": {"array": ["fr"]}}.
// Tags: bool, int, double, string, array (of strings), dict (string to string), data (base64).
//
// A file that cannot be parsed is never overwritten: it is renamed aside with a timestamp
// ("defaults.json.corrupt-20261212T172640Z") and the domain starts empty. A file that exists but
// cannot be read stays untouched: changes are then kept in memory only.
class JsonFileDefaults final : public DefaultsStorage {
public:
    explicit JsonFileDefaults(
        std::filesystem::path file,
        std::function<WallTime()> now = [] { return std::chrono::system_clock::now(); });

    DefaultsDomain load() override;
    bool save(const DefaultsDomain& domain) override;

    const std::filesystem::path& file() const { return file_; }

private:
    void keepAside(const std::string& reason);

    std::filesystem::path file_;
    std::function<WallTime()> now_;
    bool writable_ = true;
};

// Encoding shared with `tralune defaults`: the tagged form of one value and back.
std::string encodeDefaultsDomain(const DefaultsDomain& domain);
// Throws std::invalid_argument with a readable reason when the text is not a valid domain.
DefaultsDomain decodeDefaultsDomain(const std::string& text);

}  // namespace tralune
