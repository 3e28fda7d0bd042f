#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace tralune {

using Bytes = std::vector<std::uint8_t>;
using StringMap = std::map<std::string, std::string>;
using StringList = std::vector<std::string>;

// One stored setting. The alternatives are the types the user-defaults domain keeps.
using DefaultsValue =
    std::variant<bool, std::int64_t, double, std::string, StringList, StringMap, Bytes>;
using DefaultsDomain = std::map<std::string, DefaultsValue>;

// Port: where the user-defaults domain is kept between launches.
class DefaultsStorage {
public:
    virtual ~DefaultsStorage() = default;
    // The stored domain; empty when nothing is stored or it cannot be read.
    virtual DefaultsDomain load() = 0;
    // Replaces the stored domain; false when it could not be written (the caller keeps its
    // values in memory and tries again at the next change).
    virtual bool save(const DefaultsDomain& domain) = 0;
};

}  // namespace tralune
