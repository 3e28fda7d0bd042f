#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tralune {

// SHA-256 of `data` by OpenSSL's libcrypto, which is opened at the first call: linked, it
// would be loaded and relocated at every start for a digest that only a translation needs.
// None when the library cannot be loaded.
std::optional<std::array<std::uint8_t, 32>> sha256(std::string_view data);

}  // namespace tralune
