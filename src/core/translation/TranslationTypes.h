#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tralune {

// What is translated: a paragraph's text, already cut to length, or a JPEG of a screen area.
class TranslationInput {
public:
    enum class Kind { text, image };

    static TranslationInput text(std::string text) {
        return TranslationInput(Kind::text, std::move(text), {});
    }
    static TranslationInput image(std::vector<std::uint8_t> jpeg) {
        return TranslationInput(Kind::image, {}, std::move(jpeg));
    }

    Kind kind() const { return kind_; }
    bool isImage() const { return kind_ == Kind::image; }
    const std::string& textValue() const { return text_; }
    const std::vector<std::uint8_t>& imageBytes() const { return image_; }

private:
    TranslationInput(Kind kind, std::string text, std::vector<std::uint8_t> image)
        : kind_(kind), text_(std::move(text)), image_(std::move(image)) {}
    Kind kind_;
    std::string text_;
    std::vector<std::uint8_t> image_;
};

// What a translation stream yields: for an image, first the transcription (at most once), then
// pieces of the translation to append in order.
struct TranslationEvent {
    enum class Kind { transcription, delta };
    Kind kind;
    std::string text;

    static TranslationEvent transcription(std::string t) {
        return {Kind::transcription, std::move(t)};
    }
    static TranslationEvent delta(std::string t) { return {Kind::delta, std::move(t)}; }
    bool operator==(const TranslationEvent&) const = default;
};

}  // namespace tralune
