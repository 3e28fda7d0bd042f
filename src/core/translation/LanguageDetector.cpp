#include "core/translation/LanguageDetector.h"

#include "core/runtime/TextUtil.h"
#include "core/translation/Cld2LanguageRecognizer.h"

namespace tralune::LanguageDetector {

std::optional<LanguageTag> detect(std::string_view text, const LanguageRecognizer& recognizer) {
    const auto hypotheses =
        recognizer.languageHypotheses(graphemePrefix(text, kDetectionPrefix), 1);
    if (hypotheses.empty()) return std::nullopt;
    const auto& best = hypotheses.front();
    if (best.probability > kMinimumProbability) return best.tag;
    return std::nullopt;
}

std::optional<LanguageTag> detect(std::string_view text) {
    return detect(text, Cld2LanguageRecognizer::shared());
}

std::optional<Language> pickTarget(const std::optional<LanguageTag>& source,
                                   const std::vector<Language>& targets) {
    if (!source) {
        if (targets.empty()) return std::nullopt;
        return targets.front();
    }
    for (const Language& target : targets) {
        if (target.nlLanguage != *source) return target;
    }
    return std::nullopt;
}

}  // namespace tralune::LanguageDetector
