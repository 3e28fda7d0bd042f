#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tralune {

// Every user-visible text passes through here with its English source text, so that a
// translation catalogue can be plugged in without touching call sites.
std::string localized(std::string_view source);

// Like localized(), then replaces %1, %2, … with the arguments (numbers as decimal integers).
std::string localizedFormat(std::string_view source, std::initializer_list<std::string> args);
std::string localizedFormat(std::string_view source, std::initializer_list<long long> args);

// Installs the lookup used by localized(); nullopt keeps the source text.
using TextCatalogue = std::function<std::optional<std::string>(std::string_view source)>;
void setTextCatalogue(TextCatalogue catalogue);

}  // namespace tralune
