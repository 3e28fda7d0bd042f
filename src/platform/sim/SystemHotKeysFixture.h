#pragma once

#include <map>
#include <string>

#include "core/platform/SystemHotKeys.h"

namespace tralune::sim {

// The system's shortcut list as a test sets it. Starts with the factory list of a Mac: the
// screenshot, Spotlight, input-source, Mission Control, space, Show Desktop, Dock, Help, focus
// and zoom shortcuts, all enabled.
class FixtureSymbolicHotKeys final : public SymbolicHotKeys {
public:
    FixtureSymbolicHotKeys();

    std::optional<std::vector<SymbolicHotKey>> copySymbolicHotKeys() const override;

    static std::vector<SymbolicHotKey> factoryList();
    std::vector<SymbolicHotKey>& entries() { return entries_; }
    void setEntries(std::vector<SymbolicHotKey> entries) { entries_ = std::move(entries); }
    // Makes the list unreadable, as when the system call reports an error.
    void setFailing(bool failing) { failing_ = failing; }

private:
    std::vector<SymbolicHotKey> entries_;
    bool failing_ = false;
};

// The system's preference domains as a test sets them; empty at first (no domain at all).
class FixtureSystemDefaults final : public SystemDefaults {
public:
    std::optional<nlohmann::json> object(std::string_view suite,
                                         std::string_view key) const override;

    void set(const std::string& suite, const std::string& key, nlohmann::json value);
    void remove(const std::string& suite, const std::string& key);

private:
    std::map<std::string, std::map<std::string, nlohmann::json>> suites_;
};

}  // namespace tralune::sim
