// The demo's pieces that have logic of their own: the in-process stand-in provider, the tour's
// stepping, and the sample document drawn where the simulated accessibility tree has it.
#include <gtest/gtest.h>

#include "core/capture/TextCapture.h"
#include "core/runtime/VirtualMainQueue.h"
#include "core/translation/Translator.h"
#include "platform/sim/SimulatedInput.h"
#include "platform/sim/demo/DemoTour.h"
#include "platform/sim/demo/SampleDocument.h"
#include "platform/sim/demo/StandinProvider.h"

namespace tralune {
namespace {

struct Read {
    std::vector<TranslationEvent> events;
    std::optional<std::optional<TranslationError>> end;
    std::string text(TranslationEvent::Kind kind) const {
        std::string out;
        for (const auto& e : events)
            if (e.kind == kind) out += e.text;
        return out;
    }
};

class StandinProviderTest : public ::testing::Test {
protected:
    StandinProviderTest() {
        TranslatorEnvironment env;
        env.main = &main;
        env.http = &provider;
        env.storedKey = [](Provider) { return std::optional<std::string>("demo"); };
        env.thinkingEnabled = [] { return false; };
        translator = std::make_unique<Translator>(std::move(env));
    }
    Read translate(TranslationInput input, const char* target) {
        Read read;
        auto stream = translator->stream(std::move(input), *Language::named(target),
                                         Provider::openRouter, "m");
        stream.read([&read](TranslationEvent e) { read.events.push_back(std::move(e)); },
                    [&read](std::optional<TranslationError> e) { read.end = e; });
        main.runAll();
        return read;
    }

    VirtualMainQueue main;
    sim::StandinProvider provider{main, seconds(1), milliseconds(50)};
    std::unique_ptr<Translator> translator;
};

TEST_F(StandinProviderTest, TextComesBackTaggedWithTheTargetWordByWord) {
    const MonoTime begin = main.now();
    Read read = translate(TranslationInput::text("Good morning, dear market"), "fr");
    ASSERT_TRUE(read.end);
    EXPECT_FALSE(*read.end);
    EXPECT_EQ(read.text(TranslationEvent::Kind::delta), "[fr] Good morning, dear market");
    EXPECT_GE(read.events.size(), 3u);  // streamed in pieces, never as one block
    EXPECT_EQ(main.now() - begin, seconds(1) + 4 * milliseconds(50));
    EXPECT_EQ(translate(TranslationInput::text("Hi"), "ja").text(TranslationEvent::Kind::delta),
              "[ja] Hi");
}

TEST_F(StandinProviderTest, AnImageGetsAMadeUpTranscriptionAndItsStandIn) {
    Read read = translate(TranslationInput::image({0xFF, 0xD8, 0xFF}), "de");
    ASSERT_TRUE(read.end);
    EXPECT_FALSE(*read.end);
    EXPECT_EQ(read.text(TranslationEvent::Kind::transcription), sim::StandinProvider::kImageText);
    EXPECT_EQ(read.text(TranslationEvent::Kind::delta),
              std::string("[de] ") + sim::StandinProvider::kImageText);
}

TEST(StandinProviderAnswer, RequestsItCannotTranslateGetNoAnswer) {
    EXPECT_EQ(sim::StandinProvider::answer("not json"), "");
    EXPECT_EQ(sim::StandinProvider::answer(R"({"input": "Reply with OK."})"), "");
    EXPECT_EQ(sim::StandinProvider::answer(R"({"instructions": "x", "input": 7})"), "");
    EXPECT_EQ(sim::StandinProvider::answer(R"({"instructions": "Translate", "input": "a"})"),
              "[?] a");
}

TEST(DemoTour, StepsRunInOrderWithTheirWaitsAndNumberedPictures) {
    VirtualMainQueue main;
    std::vector<std::string> log;
    std::vector<sim::DemoStep> steps{
        {"first", [&] { log.push_back("a"); }, seconds(1)},
        {"", [&] { log.push_back("b"); }, seconds(2)},
        {"third", nullptr, seconds(3)},
    };
    sim::DemoTour tour(main, std::move(steps));
    EXPECT_EQ(tour.shotNames(), (std::vector<std::string>{"01-first", "02-third"}));
    int finished = 0;
    const MonoTime begin = main.now();
    tour.start(
        [&](const std::string& name) {
            log.push_back(name + "@" + std::to_string((main.now() - begin) / seconds(1)));
        },
        [&] { ++finished; });
    EXPECT_TRUE(log.empty());  // nothing happens inside start()
    main.runAll();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "01-first@1");
    EXPECT_EQ(log[2], "b");
    EXPECT_EQ(log[3], "02-third@6");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tour.running());
}

TEST(DemoTour, APictureWaitsUntilTheStepIsReadyButNotForever) {
    VirtualMainQueue main;
    bool ready = false;
    std::vector<std::pair<std::string, Duration>> shots;
    const MonoTime begin = main.now();
    sim::DemoTour tour(main, {{"late", nullptr, seconds(1), [&] { return ready; }},
                              {"never", nullptr, seconds(1), [] { return false; }}});
    tour.start([&](const std::string& name) { shots.emplace_back(name, main.now() - begin); },
               [] {});
    main.advance(milliseconds(2500));
    EXPECT_TRUE(shots.empty());
    ready = true;
    main.runAll();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0], std::make_pair(std::string("01-late"), Duration(milliseconds(2600))));
    // A step that never becomes ready still gets its picture after the limit.
    EXPECT_EQ(shots[1].second, milliseconds(3600) + sim::DemoTour::kReadyLimit);
}

TEST(DemoTour, DestroyingTheTourStopsIt) {
    VirtualMainQueue main;
    int ran = 0;
    {
        sim::DemoTour tour(main, {{"x", [&] { ++ran; }, seconds(1)}, {"y", [&] { ++ran; }, {}}});
        tour.start([](const std::string&) {}, [] {});
        main.advance(milliseconds(500));
    }
    main.runAll();
    EXPECT_EQ(ran, 1);
}

TEST(SampleDocument, LinesArePaintedWhereTheCaptureReadsThem) {
    // A screen other than the fixture's: the document keeps its place, the flip follows.
    auto desktop = sim::demoDesktop({Rect(0, 0, 1280, 800)});
    EXPECT_EQ(desktop->primaryScreenHeight(), 800);
    const auto document = sim::sampleDocument(*desktop);
    EXPECT_EQ(document.title, "Field Notes");
    EXPECT_EQ(document.frame, Rect(80, 60, 720, 500));
    ASSERT_EQ(document.lines.size(), 5u);  // two paragraphs of two lines, one of one
    EXPECT_EQ(document.lines[0].frame, Rect(100, 116, 70 * 9, 24));
    EXPECT_EQ(document.lines[1].frame.minY(), 140);
    EXPECT_EQ(document.lines[2].frame.minY(), 188);  // after the blank line
    ASSERT_EQ(document.pictures.size(), 1u);
    EXPECT_EQ(document.pictures[0].frame, Rect(100, 320, 320, 200));

    const auto targets = sim::demoTargets(*desktop);
    TextCapture capture(desktop->ports());
    const auto result = capture.capture(targets.paragraph, desktop->context());
    ASSERT_TRUE(result.capturedText()) << result.description();
    EXPECT_EQ(result.capturedText()->text.rfind("The morning market", 0), 0u);
    // The paragraph's rectangle (bottom-left origin) covers both of its painted lines.
    const Rect painted = flipY(document.lines[0].frame.unite(document.lines[1].frame), 800);
    EXPECT_TRUE(result.capturedText()->bounds.contains(painted));

    const auto picture = capture.capture(targets.image, desktop->context());
    EXPECT_EQ(picture.image(), flipY(document.pictures[0].frame, 800));
}

}  // namespace
}  // namespace tralune
