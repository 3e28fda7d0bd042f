#include <gtest/gtest.h>

#include "TranslatorFixture.h"
#include "core/runtime/Base64.h"

namespace tralune {
namespace {

using standin::Reply;
using E = TranslationError;
class TranslatorImage : public testing::TranslatorTest {
protected:
    Result translateImage(Reply reply) {
        thinking = true;
        server.enqueue(std::move(reply));
        return translate(TranslationInput::image(jpeg), Provider::openRouter, "vision", "fr");
    }
    std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0xFF, 0xD9};
};

const auto T = TranslationEvent::transcription;
const auto D = TranslationEvent::delta;
using Events = std::vector<TranslationEvent>;

TEST_F(TranslatorImage, SendsTheImageWithItsInstructions) {
    translateImage(Reply::text({"Hello\n@@TRALUNE_TRANSLATION@@\nBonjour"}));
    const auto body = server.requests().at(0).json();
    EXPECT_EQ(body["input"],
              (nlohmann::json::array(
                  {{{"type", "message"},
                    {"role", "user"},
                    {"content", nlohmann::json::array(
                                    {{{"type", "input_image"},
                                      {"image_url", "data:image/jpeg;base64," + base64Encode(jpeg)},
                                      {"detail", "high"}}})}}})));
    EXPECT_EQ(body["instructions"],
              "The image is a region of the user's screen. Transcribe the readable text in it "
              "exactly, keeping line breaks.\nThen output a line containing only "
              "@@TRALUNE_TRANSLATION@@\nThen translate the transcription into French (fr), "
              "preserving structure. Output nothing else.\nIf the image contains no readable "
              "text, output only @@TRALUNE_NO_TEXT@@");
    EXPECT_FALSE(body.contains("store"));
    EXPECT_FALSE(body.contains("reasoning"));
}

TEST_F(TranslatorImage, SplitsTheAnswerAsItStreams) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        Events events;
        std::optional<E> error;
    };
    const std::vector<Case> cases = {
        {"one piece",
         {"Hello\n@@TRALUNE_TRANSLATION@@\n\nBonjour"},
         {T("Hello"), D("Bonjour")},
         {}},
        {"five pieces",
         {"Hel", "lo\n@@TRALUNE_TRANS", "LATION@@\n", "\nBon", "jour"},
         {T("Hello"), D("Bon"), D("jour")},
         {}},
        {"only the marker", {"@@TRALUNE_NO_TEXT@@"}, {}, E::noTextInImage()},
        {"empty", {}, {}, E::noTextInImage()},
        {"no separator", {"Bon", "jour"}, {D("Bonjour")}, {}},
    };
    for (const auto& c : cases) {
        auto result = translateImage(Reply::text(c.pieces));
        EXPECT_EQ(result.events, c.events) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
    }
}

TEST_F(TranslatorImage, ImagesAreRefusedByModelsWithoutVision) {
    auto result =
        translateImage(Reply::errorBody(404, "No endpoints found that support image input"));
    EXPECT_EQ(result.error(), E::imageUnsupported("vision"));
}

}  // namespace
}  // namespace tralune
