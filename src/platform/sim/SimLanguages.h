#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/platform/LanguageRecognizer.h"
#include "core/platform/PreferredLanguages.h"

namespace tralune::sim {

// System languages a test sets; they can change between reads, as the real ones do.
class FixedPreferredLanguages final : public PreferredLanguages {
public:
    explicit FixedPreferredLanguages(std::vector<std::string> identifiers = {})
        : identifiers_(std::move(identifiers)) {}
    std::vector<std::string> preferredLanguages() const override;
    void set(std::vector<std::string> identifiers);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> identifiers_;
};

// Answers with the hypotheses scripted for a text (exact match), else `fallback`; records
// every text it was given.
class ScriptedLanguageRecognizer final : public LanguageRecognizer {
public:
    std::vector<LanguageHypothesis> languageHypotheses(std::string_view text,
                                                       std::size_t maximum) const override;
    void script(std::string text, std::vector<LanguageHypothesis> hypotheses);
    void setFallback(std::vector<LanguageHypothesis> hypotheses);
    std::vector<std::string> received() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<LanguageHypothesis>, std::less<>> scripted_;
    std::vector<LanguageHypothesis> fallback_;
    mutable std::vector<std::string> received_;
};

}  // namespace tralune::sim
