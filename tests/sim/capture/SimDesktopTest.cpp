#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/capture/AXNames.h"
#include "platform/sim/desktop/SimDesktop.h"

namespace tralune::sim {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

const char* kSmall = R"({
  "screens": [[0, 0, 800, 600]],
  "applications": [
    {"pid": 10, "bundleID": "com.example.a", "name": "A", "elements": [
      {"id": "w", "role": "AXWindow", "frame": [0, 0, 400, 300], "children": [
        {"id": "t", "role": "AXTextArea", "frame": [10, 10, 200, 100],
         "text": {"charWidth": 10, "lineHeight": 20, "columns": 5, "string": "abcdefgh\r\nij"}},
        {"id": "odd", "role": "AXStaticText", "frame": [300, 10, 50, 50], "timeout": ["AXValue"],
         "attributes": {"AXTitle": {"number": 3}, "AXDescription": {"element": "w"}}}
      ]}
    ]}
  ],
  "windows": [
    {"owner": 10, "layer": 0, "bounds": [0, 0, 400, 300], "element": "w"},
    {"owner": 10, "layer": -1000, "bounds": [0, 0, 800, 600], "desktopElement": true}
  ],
  "hitTests": [{"from": 5, "until": 15, "element": null}]
})";

TEST(SimDesktop, TextViewsAnswerLikeAFixedPitchLayout) {
    SimDesktop d(json::parse(kSmall));
    auto& ax = d.accessibility();
    auto t = ax.elementAtPosition(d.centerOf("t"));
    ASSERT_TRUE(t.ok());
    auto element = *t.value.get<AXElement>();
    // Lines: "abcde", "fgh" + CRLF, "ij"; 10 wide, 20 high, from (10, 10).
    auto range = [&](Point p) {
        auto reply = ax.parameterizedAttribute(element, ax::kRangeForPosition, p);
        return *reply.value.get<AXRange>();
    };
    EXPECT_EQ(range({15, 15}).location, 0);
    EXPECT_EQ(range({35, 35}).location, 7);   // "h"
    EXPECT_EQ(range({95, 35}).location, 8);   // right of "fgh": its end
    EXPECT_EQ(range({15, 55}).location, 10);  // "i"
    EXPECT_EQ(range({15, 95}).location, -1);  // below every line
    auto bounds = ax.parameterizedAttribute(element, ax::kBoundsForRange, AXRange{3, 5});
    EXPECT_EQ(*bounds.value.get<Rect>(), Rect(10, 10, 50, 40));
    auto text = ax.parameterizedAttribute(element, ax::kStringForRange, AXRange{8, 4});
    EXPECT_EQ(*text.value.get<std::u16string>(), u"\r\nij");
    EXPECT_FALSE(ax.parameterizedAttribute(element, ax::kStringForRange, AXRange{8, 5}).ok());
    EXPECT_EQ(*ax.attribute(element, ax::kNumberOfCharacters).value.get<double>(), 12);
    EXPECT_EQ(d.counts().parameterizedOf(ax::kRangeForPosition), 5);
}

TEST(SimDesktop, FaultsWrongTypesTimeAndTheWindowList) {
    SimDesktop d(json::parse(kSmall));
    auto& ax = d.accessibility();
    auto odd = SimAccessibility::handle(d.model().node("odd"));
    EXPECT_EQ(ax.attribute(odd, ax::kValue).error, AXError::cannotComplete);
    EXPECT_EQ(d.now(), std::chrono::milliseconds(400));
    EXPECT_NE(ax.attribute(odd, ax::kTitle).value.get<double>(), nullptr);
    auto reply = ax.attribute(odd, ax::kDescription);
    auto* description = reply.value.get<AXElement>();
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(ax.isSameElement(*description, SimAccessibility::handle(d.model().node("w"))));
    EXPECT_EQ(ax.attribute(odd, "AXNoSuchThing").error, AXError::attributeUnsupported);

    // The scripted answer holds from 5 to 15 ms; the clock is at 400 ms now.
    EXPECT_TRUE(ax.elementAtPosition({20, 20}).ok());
    d.model().now = std::chrono::milliseconds(10);
    EXPECT_FALSE(ax.elementAtPosition({20, 20}).ok());

    auto windows = d.windowList().onScreenWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].ownerPID, 10);
    EXPECT_EQ(d.runningApplications().application(10)->localizedName, "A");
    EXPECT_EQ(d.screens().mainScreen()->frame, Rect(0, 0, 800, 600));
    EXPECT_FALSE(d.runningApplications().application(11));
}

TEST(SimDesktop, BadFixturesAreRefusedWithTheirPlace) {
    struct {
        const char* fixture;
        const char* message;
    } cases[] = {
        {R"({"applications": [{"pid": 2, "elements": [{"id": "a", "rol": "AXGroup"}]}]})",
         "applications[0].elements[0]: unknown key \"rol\""},
        {R"({"windows": [{"owner": 2, "element": "missing"}]})",
         "windows[0].element: no element with id \"missing\""},
        {R"({"applications": [{"pid": 2, "elements": [{"id": "a", "frame": [0, 0, 1]}]}]})",
         "element \"a\".frame: must be an array of 4 numbers"},
        {R"({"applications": [{"pid": 2, "elements": [{"id": "a"}, {"id": "a"}]}]})",
         "duplicate element id \"a\""},
        {R"({"applications": [{"pid": 2, "manualAccessibility": "maybe"}]})",
         "manualAccessibility: is \"accept\", \"refuse\" or \"timeout\""},
        {R"({"applications": [{"pid": 2, "hung": "yes"}]})", "fixture: "},
        {R"([1, 2])", "fixture: must be an object"},
    };
    for (auto& c : cases) {
        try {
            SimDesktop d(json::parse(c.fixture));
            ADD_FAILURE() << "accepted: " << c.fixture;
        } catch (const FixtureError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    EXPECT_THROW(SimDesktop::fromFile(fixturePath("desktop/none.json")), FixtureError);
}

TEST(SimDesktop, ShippedFixturesLoad) {
    for (auto name : {"system", "editor", "document", "web", "grouped", "finder"})
        EXPECT_NO_THROW(SimDesktop::fromFile(fixturePath(std::string("desktop/") + name + ".json")))
            << name;
}

}  // namespace
}  // namespace tralune::sim
