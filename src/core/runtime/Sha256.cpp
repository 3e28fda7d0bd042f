#include "core/runtime/Sha256.h"

#include <openssl/evp.h>

#include <mutex>
#include <string>

#include "core/runtime/DynamicLibrary.h"
#include "core/runtime/Log.h"

namespace tralune {
namespace {

struct Crypto {
    decltype(&::EVP_Digest) digest = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
};

const Crypto* crypto() {
    static std::once_flag once;
    static std::shared_ptr<DynamicLibrary> library;
    static Crypto functions;
    std::call_once(once, [] {
        std::string error;
        library = DynamicLibrary::open("libcrypto.so.3", error);
        std::string missing;
        if (library) {
            library->bind(functions.digest, "EVP_Digest", missing);
            library->bind(functions.sha256, "EVP_sha256", missing);
            if (!missing.empty()) error = library->soname() + " lacks " + missing;
        }
        if (!error.empty()) Logger("crypto").error(error);
    });
    return functions.digest && functions.sha256 ? &functions : nullptr;
}

}  // namespace

std::optional<std::array<std::uint8_t, 32>> sha256(std::string_view data) {
    const Crypto* c = crypto();
    if (!c) return std::nullopt;
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    if (c->digest(data.data(), data.size(), digest.data(), &length, c->sha256(), nullptr) != 1 ||
        length != digest.size()) {
        return std::nullopt;
    }
    return digest;
}

}  // namespace tralune
