#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/platform/DefaultsStorage.h"

namespace tralune {

// The application's settings domain. Stored values win over registered defaults; registered
// defaults answer only while nothing is stored under their key and are never written out.
// Every change is saved at once. Main-thread only.
class UserDefaults {
public:
    explicit UserDefaults(std::unique_ptr<DefaultsStorage> storage);

    void registerDefaults(const DefaultsDomain& defaults);

    // The stored value, else the registered default.
    std::optional<DefaultsValue> object(const std::string& key) const;
    bool hasStoredValue(const std::string& key) const { return stored_.contains(key); }

    // Typed reads convert the way the platform's defaults do: numbers and "yes"/"true" strings
    // read as booleans, numeric strings as numbers, numbers as strings. Missing reads as
    // false / 0 / nullopt.
    bool boolean(const std::string& key) const;
    std::int64_t integer(const std::string& key) const;
    double number(const std::string& key) const;
    std::optional<std::string> string(const std::string& key) const;
    std::optional<StringList> stringList(const std::string& key) const;
    std::optional<StringMap> stringMap(const std::string& key) const;
    std::optional<Bytes> data(const std::string& key) const;

    void set(const std::string& key, DefaultsValue value);
    void remove(const std::string& key);

    const DefaultsDomain& storedValues() const { return stored_; }

private:
    void save();

    std::unique_ptr<DefaultsStorage> storage_;
    DefaultsDomain stored_;
    DefaultsDomain registered_;
};

}  // namespace tralune
