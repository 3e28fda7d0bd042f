#include "core/runtime/IsoDate.h"

#include <cstdio>

namespace tralune {

using namespace std::chrono;

std::optional<std::string> formatIsoDate(DateSeconds date) {
    const auto day = floor<days>(date);
    const year_month_day ymd(day);
    const hh_mm_ss time(date - day);
    const int y = static_cast<int>(ymd.year());
    if (y < 0 || y > 9999) return std::nullopt;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", y,
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(buffer);
}

namespace {
// Reads exactly `count` digits at `pos`.
bool digits(std::string_view s, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}
bool literal(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

std::optional<DateSeconds> parseIsoDate(std::string_view s) {
    std::size_t p = 0;
    int y, mo, d, h, mi, sec;
    if (!digits(s, p, 4, y) || !literal(s, p, '-') || !digits(s, p, 2, mo) || !literal(s, p, '-') ||
        !digits(s, p, 2, d)) {
        return std::nullopt;
    }
    if (p >= s.size() || (s[p] != 'T' && s[p] != 't')) return std::nullopt;
    ++p;
    if (!digits(s, p, 2, h) || !literal(s, p, ':') || !digits(s, p, 2, mi) || !literal(s, p, ':') ||
        !digits(s, p, 2, sec)) {
        return std::nullopt;
    }
    if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
        ++p;
        const std::size_t start = p;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
        if (p == start) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (p < s.size() && (s[p] == 'Z' || s[p] == 'z')) {
        ++p;
    } else if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        const int sign = s[p] == '-' ? -1 : 1;
        ++p;
        int oh = 0, om = 0;
        if (!digits(s, p, 2, oh)) return std::nullopt;
        if (p < s.size()) {
            literal(s, p, ':');
            if (!digits(s, p, 2, om)) return std::nullopt;
        }
        if (oh > 23 || om > 59) return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        return std::nullopt;  // a date without a zone is ambiguous
    }
    if (p != s.size()) return std::nullopt;

    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)),
                             day(static_cast<unsigned>(d))};
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return sys_days(ymd) + hours(h) + minutes(mi) + std::chrono::seconds(sec) -
           minutes(offsetMinutes);
}

}  // namespace tralune
