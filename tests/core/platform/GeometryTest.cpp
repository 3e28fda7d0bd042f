#include <gtest/gtest.h>

#include "core/platform/Geometry.h"

namespace tralune {
namespace {

TEST(Rect, ContainsPointsHalfOpen) {
    const Rect r(10, 20, 100, 50);
    const std::vector<std::pair<Point, bool>> cases = {
        {{10, 20}, true},  {{109.999, 69.999}, true}, {{110, 40}, false},
        {{50, 70}, false}, {{9.999, 40}, false},      {{50, 19.999}, false},
    };
    for (auto [p, inside] : cases) EXPECT_EQ(r.contains(p), inside) << p.x << "," << p.y;
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains(Point{0, 5})) << "an empty rectangle holds no point";
}

TEST(Rect, IntersectionUnionAndInsets) {
    const Rect a(0, 0, 100, 100);
    EXPECT_EQ(a.intersection(Rect(50, 60, 100, 100)), Rect(50, 60, 50, 40));
    EXPECT_TRUE(a.intersection(Rect(100, 0, 10, 10)).isEmpty()) << "touching edges do not overlap";
    EXPECT_FALSE(a.intersects(Rect(0, 100, 10, 10)));
    EXPECT_EQ(a.unite(Rect(150, -10, 10, 10)), Rect(0, -10, 160, 110));
    EXPECT_EQ(a.unite(Rect(500, 500, 0, 0)), a) << "an empty rectangle adds nothing";
    EXPECT_EQ(a.insetBy(-4, -4), Rect(-4, -4, 108, 108));
    EXPECT_EQ(a.insetBy(60, 10), Rect(60, 10, 0, 80)) << "never below zero size";
    // Negative sizes are normalised by the accessors.
    EXPECT_EQ(Rect(10, 10, -10, -10).intersection(a), Rect(0, 0, 10, 10));
}

TEST(Geometry, FlipsBetweenTopLeftAndBottomLeftOrigins) {
    // A paragraph at the top of a 900-point primary screen has a large y once flipped.
    const Rect topLeft(40, 0, 300, 20);
    EXPECT_EQ(flipY(topLeft, 900), Rect(40, 880, 300, 20));
    EXPECT_EQ(flipY(flipY(topLeft, 900), 900), topLeft);
    EXPECT_EQ(flipY(Point{5, 100}, 900), (Point{5, 800}));
}

}  // namespace
}  // namespace tralune
