#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tralune {

// Stored dates: UTC, whole seconds.
using DateSeconds = std::chrono::sys_seconds;

// "2026-12-10T11:44:18Z". Years outside 0000–9999 cannot be written: nullopt.
std::optional<std::string> formatIsoDate(DateSeconds date);

// Reads the form above and also what other writers produce: fractional seconds (dropped) and a
// time-zone offset ("+02:00", "+0200", "+02") instead of Z. Anything else: nullopt.
std::optional<DateSeconds> parseIsoDate(std::string_view text);

}  // namespace tralune
