// The whole road on the simulated desktop: the keys held over a paragraph, the capture, the
// popup loading, text streamed by the translator over a scripted provider, the record in the
// history, and a second hold served from the history without a request.
#include "ControllerHarness.h"

#include "platform/sim/ScriptedHttpClient.h"

namespace tralune::testing {
namespace {

using Phase = PopupModel::Phase;
using Response = sim::ScriptedHttpClient::Response;

class HeadlessScenario : public ControllerHarness {
protected:
    HeadlessScenario() {
        TranslatorEnvironment env;
        env.main = &main;
        env.http = &http;
        env.storedKey = [](Provider) { return std::optional<std::string>("sk-test"); };
        env.thinkingEnabled = [] { return true; };
        realTranslator = std::make_unique<Translator>(std::move(env));
    }

    // Holds the translate shortcut (⌃⌘ by default) past the hold delay.
    void holdKeys(Point at) {
        input.moveTo(at);
        input.pressModifier(Shortcut::Modifiers::control);
        input.pressModifier(Shortcut::Modifiers::command);
        main.advance(milliseconds(300));
        main.runUntilIdle();
    }
    void releaseKeys() {
        input.releaseAllModifiers();
        main.runUntilIdle();
    }

    sim::ScriptedHttpClient http{main};
    std::unique_ptr<Translator> realTranslator;
};

TEST_F(HeadlessScenario, FromAHeldShortcutToARecordedTranslationAndBackFromHistory) {
    prefs->translateShortcut =
        Shortcut::hold(Shortcut::Modifiers::control | Shortcut::Modifiers::command);
    prefs->targetCodes = StringList{"ja", "en"};
    streamFunction = [this](TranslationInput input, const Language& target, Provider provider,
                            std::string model) {
        return realTranslator->stream(std::move(input), target, provider, std::move(model));
    };
    auto& c = make();
    ASSERT_TRUE(c.monitor().start());
    http.enqueue(
        Response::textDeltas({"Hello", " world,", " this is", " a paragraph."}, milliseconds(30)));

    const Point paragraph = onParagraph(1);
    holdKeys(paragraph);
    ASSERT_TRUE(c.holding());
    ASSERT_TRUE(c.popup().isVisible());
    ASSERT_TRUE(c.highlight().rect());
    EXPECT_TRUE(c.highlight().rect()->contains(paragraph));
    EXPECT_TRUE(c.monitor().tracksPointer());
    EXPECT_EQ(model().sourceBadge.get(), std::optional<std::string>("FR"));
    EXPECT_EQ(model().selected.get(), Language::named("ja"));
    EXPECT_EQ(model().phase.get().kind(), Phase::Kind::loading);

    // The pieces arrive 30 ms apart: shown at most every 50 ms, the whole text at the end.
    std::vector<std::string> shown;
    ScopedConnection watch =
        model().text.observe([&](const std::string& t) { shown.push_back(t); });
    main.advance(milliseconds(200));
    main.runUntilIdle();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_NE(http.requests()[0].body.find("Bonjour le monde, ceci est un paragraphe."),
              std::string::npos);
    EXPECT_EQ(model().phase.get(), Phase::done());
    EXPECT_EQ(model().text.get(), "Hello world, this is a paragraph.");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Hello");
    EXPECT_LT(shown.size(), 5u);
    EXPECT_EQ(notifications, 1);

    releaseKeys();
    EXPECT_FALSE(c.holding());
    EXPECT_TRUE(c.popup().isVisible());

    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source, "Bonjour le monde, ceci est un paragraphe.");
    EXPECT_EQ(records[0].target, "ja");
    EXPECT_EQ(records[0].translation, "Hello world, this is a paragraph.");
    EXPECT_EQ(records[0].provider, "openrouter");
    EXPECT_EQ(c.recent().size(), 1u);

    // Esc closes; the same paragraph again comes from the history without a request.
    input.typeKey(keys::escape);
    main.runUntilIdle();
    EXPECT_FALSE(c.popup().isVisible());
    main.advance(milliseconds(200));
    holdKeys(paragraph);
    EXPECT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(model().phase.get(), Phase::done());
    EXPECT_TRUE(model().fromCache.get());
    EXPECT_EQ(model().text.get(), "Hello world, this is a paragraph.");
    EXPECT_EQ(notifications, 2);
    releaseKeys();
}

}  // namespace
}  // namespace tralune::testing
