#include "platform/linux/X11KeyboardState.h"

#include <gtest/gtest.h>

namespace tralune {
namespace {

using linux_desktop::KeyboardState;
namespace ef = eventflags;

TEST(X11KeyboardState, TranslatesByPositionBothWays) {
    EXPECT_EQ(linux_desktop::canonicalKeyCode(38), keys::a);
    EXPECT_EQ(linux_desktop::canonicalKeyCode(9), keys::escape);
    EXPECT_EQ(linux_desktop::canonicalKeyCode(3), std::nullopt) << "below X's first code";
    EXPECT_EQ(linux_desktop::xKeyCodeFor(keys::escape), 9u);
    EXPECT_EQ(linux_desktop::xKeyCodeFor(keys::function), std::nullopt) << "beyond 8 bits";
}

TEST(X11KeyboardState, BothSidesOfAModifierKeepItsFlagUntilTheLastGoesUp) {
    KeyboardState state;
    state.press(37);   // Control_L
    state.press(105);  // Control_R
    EXPECT_EQ(state.flags(), ef::control | ef::leftControl | ef::rightControl);
    const auto up = state.release(37);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->flags, ef::control | ef::rightControl);
    EXPECT_EQ(state.release(105)->flags, 0u);
    EXPECT_FALSE(state.release(105)) << "a key that is not down";
}

TEST(X11KeyboardState, ModifierRepeatsAndUnknownKeysAreDropped) {
    KeyboardState state;
    EXPECT_TRUE(state.press(50));
    EXPECT_FALSE(state.press(50));
    EXPECT_FALSE(state.press(255));
}

TEST(X11KeyboardState, CapsLockTogglesItsFlag) {
    KeyboardState state;
    EXPECT_EQ(state.press(66)->flags, ef::capsLock);
    EXPECT_FALSE(state.release(66));
    EXPECT_EQ(state.press(66)->flags, 0u);
    state.setCapsLocked(true);
    state.press(50);
    state.reset();
    EXPECT_EQ(state.flags(), ef::capsLock) << "a reset forgets held keys, not the lock";
}

}  // namespace
}  // namespace tralune
