#include <gtest/gtest.h>

#include "core/platform/Geometry.h"
#include "core/platform/Screens.h"
#include "core/runtime/TextLines.h"

namespace tralune {
namespace {

TEST(FirstLine, IsTheFirstNonEmptyLineWhateverEndsIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"one line", "one line"},
        {"first\nsecond", "first"},
        {"\n\n  \nlater", "  "},
        {"\n\nlater\nmore", "later"},
        {"a\rb", "a"},
        {"\r\nwindows\r\n", "windows"},
        {"a\vb", "a"},
        {"a\fb", "a"},
        {"next\u0085line", "next"},
        {"line\u2028separator", "line"},
        {"\u2029paragraph\u2029two", "paragraph"},
        {"\n\n", "\n\n"},
        {"naïve “quoted”\nrest", "naïve “quoted”"},
        {"\u2027 is not a break", "\u2027 is not a break"},
    };
    for (const auto& [text, first] : cases) EXPECT_EQ(firstLine(text), first) << text;
}

TEST(Geometry, RectanglesAreHalfOpen) {
    const Rect r(10, 20, 100, 50);
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({109.9, 69.9}));
    EXPECT_FALSE(r.contains({110, 40}));
    EXPECT_FALSE(r.contains({50, 70}));
    EXPECT_FALSE(r.contains({9.99, 40}));
    EXPECT_EQ(r.intersection(Rect(50, 0, 100, 30)), Rect(50, 20, 60, 10));
    EXPECT_TRUE(r.intersection(Rect(110, 20, 10, 10)).isEmpty());
    EXPECT_TRUE(Rect(0, 0, 0, 10).isEmpty());
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains({0, 0}));
}

TEST(ScreenContaining, PicksTheFirstScreenHoldingThePointElseTheMainOne) {
    const Screen main{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 2, 1u};
    const Screen above{Rect(-200, 900, 1920, 1080), Rect(-200, 900, 1920, 1050), 1, 2u};
    const Screen overlapping{Rect(1000, 0, 800, 600), Rect(1000, 0, 800, 600), 1, 3u};
    const std::vector<Screen> screens{main, above, overlapping};
    EXPECT_EQ(screenContaining(screens, main, {100, 100}), main);
    EXPECT_EQ(screenContaining(screens, main, {100, 900}), above) << "the seam belongs above";
    EXPECT_EQ(screenContaining(screens, main, {1200, 100}), main) << "first in order wins";
    EXPECT_EQ(screenContaining(screens, main, {1500, 100}), overlapping);
    EXPECT_EQ(screenContaining(screens, main, {5000, -5000}), main);
    EXPECT_EQ(screenContaining({}, std::nullopt, {0, 0}), std::nullopt);
    EXPECT_EQ(NoScreens().containing({0, 0}), std::nullopt);
}

}  // namespace
}  // namespace tralune
