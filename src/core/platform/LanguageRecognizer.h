#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tralune {

struct LanguageHypothesis {
    std::string tag;  // a catalogue code ("zh-Hans", "nb", …) or another language's own code
    double probability = 0;  // 0…1
    bool operator==(const LanguageHypothesis&) const = default;
};

// Statistical language identification. Implementations keep no state between calls and may
// be used from any thread.
class LanguageRecognizer {
public:
    virtual ~LanguageRecognizer() = default;
    // At most `maximum` hypotheses, most probable first; empty when the text gives no answer.
    virtual std::vector<LanguageHypothesis> languageHypotheses(std::string_view text,
                                                               std::size_t maximum) const = 0;
};

}  // namespace tralune
