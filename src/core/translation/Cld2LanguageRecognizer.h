#pragma once

#include "core/platform/LanguageRecognizer.h"

namespace tralune {

// Language identification by CLD2. The probability of a hypothesis is CLD2's share of the text
// in that language (its percentage / 100), and only when CLD2 calls the answer reliable; an
// unreliable, unknown or empty answer gives no hypothesis. Tags follow the catalogue: "zh" is
// "zh-Hans", "no" is "nb", the legacy "iw" and "jw" are "he" and "jv"; others keep CLD2's code.
class Cld2LanguageRecognizer final : public LanguageRecognizer {
public:
    std::vector<LanguageHypothesis> languageHypotheses(std::string_view text,
                                                       std::size_t maximum) const override;

    static const Cld2LanguageRecognizer& shared();
    // CLD2's code in the catalogue's form; empty for no language.
    static std::string tagForCode(std::string_view cld2Code);
};

}  // namespace tralune
