#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/platform/LanguageRecognizer.h"
#include "core/translation/Language.h"

namespace tralune {

// Detects the language of captured text and picks the language to translate it into.
// Stateless; safe on any thread.
namespace LanguageDetector {

// Detection reads no more than this many user-perceived characters of a text.
inline constexpr std::size_t kDetectionPrefix = 600;
// A guess is trusted only above this probability.
inline constexpr double kMinimumProbability = 0.3;

// The tag of the text's language when the recogniser is confident enough; it may be a
// language outside the catalogue.
std::optional<LanguageTag> detect(std::string_view text, const LanguageRecognizer& recognizer);
// The same with the built-in recogniser.
std::optional<LanguageTag> detect(std::string_view text);

// The first target whose tag differs from `source`; with no source, the first target.
std::optional<Language> pickTarget(const std::optional<LanguageTag>& source,
                                   const std::vector<Language>& targets);

}  // namespace LanguageDetector

}  // namespace tralune
