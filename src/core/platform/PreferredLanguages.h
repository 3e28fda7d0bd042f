#pragma once

#include <string>
#include <vector>

namespace tralune {

// The user's preferred languages as the system reports them, most preferred first, as
// language identifiers ("en-GB", "zh-Hant-TW", "sr-Latn-RS"). Read afresh on every call.
class PreferredLanguages {
public:
    virtual ~PreferredLanguages() = default;
    // Empty when the system names none (for example a "C" locale).
    virtual std::vector<std::string> preferredLanguages() const = 0;
};

}  // namespace tralune
