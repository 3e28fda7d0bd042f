#include "platform/sim/SimLanguages.h"

namespace tralune::sim {

std::vector<std::string> FixedPreferredLanguages::preferredLanguages() const {
    std::lock_guard lock(mutex_);
    return identifiers_;
}

void FixedPreferredLanguages::set(std::vector<std::string> identifiers) {
    std::lock_guard lock(mutex_);
    identifiers_ = std::move(identifiers);
}

std::vector<LanguageHypothesis> ScriptedLanguageRecognizer::languageHypotheses(
    std::string_view text, std::size_t maximum) const {
    std::lock_guard lock(mutex_);
    received_.emplace_back(text);
    auto it = scripted_.find(text);
    auto answer = it == scripted_.end() ? fallback_ : it->second;
    if (answer.size() > maximum) answer.resize(maximum);
    return answer;
}

void ScriptedLanguageRecognizer::script(std::string text, std::vector<LanguageHypothesis> h) {
    std::lock_guard lock(mutex_);
    scripted_[std::move(text)] = std::move(h);
}

void ScriptedLanguageRecognizer::setFallback(std::vector<LanguageHypothesis> hypotheses) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(hypotheses);
}

std::vector<std::string> ScriptedLanguageRecognizer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

}  // namespace tralune::sim
