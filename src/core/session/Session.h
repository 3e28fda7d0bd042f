#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "core/platform/DefaultsStorage.h"
#include "core/translation/Language.h"

namespace tralune {

// What the popup shows: one paragraph, or one captured screen area, with the translations
// finished for it so far.
struct Session {
    struct Text {
        std::string text;  // at most 4000 user-perceived characters
    };
    struct Image {
        Bytes jpeg;
        Bytes thumbnail;
    };
    using Source = std::variant<Text, Image>;

    // Tells this session from any later one, even one showing the same text.
    std::uint64_t id = 0;
    Source source;
    std::optional<std::string> originalText;   // the paragraph before cutting; none for images
    std::optional<std::string> transcription;  // what the model read in the image
    std::optional<LanguageTag> sourceLanguage;
    std::optional<std::string> appName;
    std::map<std::string, std::string> results;  // by target language code
    std::optional<std::string> thumbnailName;

    bool isImage() const { return std::holds_alternative<Image>(source); }
    const Text* text() const { return std::get_if<Text>(&source); }
    const Image* image() const { return std::get_if<Image>(&source); }
};

}  // namespace tralune
