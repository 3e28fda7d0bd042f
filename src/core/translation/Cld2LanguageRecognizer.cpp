#include "core/translation/Cld2LanguageRecognizer.h"

// CLD2's headers use FILE without including its header.
#include <cstdio>

#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <climits>

namespace tralune {

std::string Cld2LanguageRecognizer::tagForCode(std::string_view code) {
    if (code.empty() || code == "un" || code == "xxx") return {};
    if (code == "zh") return "zh-Hans";
    if (code == "no") return "nb";
    if (code == "iw") return "he";
    if (code == "jw") return "jv";
    return std::string(code);
}

std::vector<LanguageHypothesis> Cld2LanguageRecognizer::languageHypotheses(
    std::string_view text, std::size_t maximum) const {
    if (text.empty() || maximum == 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    CLD2::CLDHints hints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    CLD2::Language languages[3];
    int percents[3] = {0, 0, 0};
    double scores[3];
    int textBytes = 0;
    bool reliable = false;
    int validPrefix = 0;
    CLD2::ExtDetectLanguageSummaryCheckUTF8(text.data(), static_cast<int>(text.size()), true,
                                            &hints, 0, languages, percents, scores, nullptr,
                                            &textBytes, &reliable, &validPrefix);
    if (!reliable) return {};
    std::vector<LanguageHypothesis> out;
    for (int i = 0; i < 3 && out.size() < maximum; ++i) {
        std::string tag = tagForCode(CLD2::LanguageCode(languages[i]));
        if (tag.empty() || percents[i] <= 0) break;
        out.push_back({std::move(tag), percents[i] / 100.0});
    }
    return out;
}

const Cld2LanguageRecognizer& Cld2LanguageRecognizer::shared() {
    static const Cld2LanguageRecognizer recognizer;
    return recognizer;
}

}  // namespace tralune
