#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tralune {

// A random (version 4) UUID. Written in the canonical upper-case form
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"); read back in either case.
class Uuid {
public:
    Uuid() = default;  // the nil UUID
    explicit Uuid(std::array<std::uint8_t, 16> bytes) : bytes_(bytes) {}

    static Uuid random();
    static std::optional<Uuid> parse(std::string_view text);

    std::string string() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    auto operator<=>(const Uuid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace tralune
