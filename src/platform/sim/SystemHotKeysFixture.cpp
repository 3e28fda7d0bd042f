#include "platform/sim/SystemHotKeysFixture.h"

#include "core/input/KeyCodes.h"

namespace tralune::sim {

namespace {
SymbolicHotKey entry(std::int64_t keyCode, std::int64_t modifiers) {
    return {keyCode, modifiers, true};
}
}  // namespace

FixtureSymbolicHotKeys::FixtureSymbolicHotKeys() : entries_(factoryList()) {}

std::vector<SymbolicHotKey> FixtureSymbolicHotKeys::factoryList() {
    using namespace keys;
    namespace cm = classicmodifiers;
    // Arrows and function keys carry the Fn bit, as the system lists them.
    return {
        entry(three, cm::shift | cm::command),
        entry(three, cm::control | cm::shift | cm::command),
        entry(four, cm::shift | cm::command),
        entry(four, cm::control | cm::shift | cm::command),
        entry(five, cm::shift | cm::command),
        entry(space, cm::command),
        entry(space, cm::option | cm::command),
        entry(space, cm::control),
        entry(space, cm::control | cm::option),
        entry(upArrow, cm::control | cm::fn),
        entry(downArrow, cm::control | cm::fn),
        entry(leftArrow, cm::control | cm::fn),
        entry(rightArrow, cm::control | cm::fn),
        entry(f11, cm::fn),
        entry(d, cm::option | cm::command),
        entry(slash, cm::shift | cm::command),
        entry(f2, cm::control | cm::fn),
        entry(f3, cm::control | cm::fn),
        entry(f4, cm::control | cm::fn),
        entry(f5, cm::control | cm::fn),
        entry(f6, cm::control | cm::fn),
        entry(eight, cm::option | cm::command),
    };
}

std::optional<std::vector<SymbolicHotKey>> FixtureSymbolicHotKeys::copySymbolicHotKeys() const {
    if (failing_) return std::nullopt;
    return entries_;
}

std::optional<nlohmann::json> FixtureSystemDefaults::object(std::string_view suite,
                                                            std::string_view key) const {
    const auto domain = suites_.find(std::string(suite));
    if (domain == suites_.end()) return std::nullopt;
    const auto value = domain->second.find(std::string(key));
    if (value == domain->second.end()) return std::nullopt;
    return value->second;
}

void FixtureSystemDefaults::set(const std::string& suite, const std::string& key,
                                nlohmann::json value) {
    suites_[suite][key] = std::move(value);
}

void FixtureSystemDefaults::remove(const std::string& suite, const std::string& key) {
    if (auto domain = suites_.find(suite); domain != suites_.end()) domain->second.erase(key);
}

}  // namespace tralune::sim
