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

namespace tralune {
namespace {

// Recorded key events after a replay of key 23 was sent: which key-downs are the replay's.
TEST(X11ReplayedKeys, TellsTheReplayFromTheUsersKeys) {
    const struct {
        const char* name;
        int releasesFirst;
        const char* recorded;  // d: key-down, u: key-up
        const char* skipped;   // one letter per key-down: s skipped, k kept
    } cases[] = {
        {"quick tap, its release recorded before the replay", 0, "dudu", "sk"},
        {"quick tap, its release still on its way", 1, "udud", "sk"},
        {"held key: replay, then the user's release", 0, "duud", "sk"},
        {"the replay's press dropped: only its release", 0, "ud", "k"},
    };
    for (const auto& c : cases) {
        linux_desktop::ReplayedKeys replays;
        replays.replayed(23, c.releasesFirst);
        std::string skipped;
        for (const char* e = c.recorded; *e; ++e) {
            if (*e == 'd') {
                skipped += replays.isReplayPress(23) ? 's' : 'k';
            } else {
                replays.released(23);
            }
        }
        EXPECT_EQ(skipped, c.skipped) << c.name;
    }
    linux_desktop::ReplayedKeys replays;
    replays.replayed(23, 0);
    EXPECT_FALSE(replays.isReplayPress(24)) << "other keys are never the replay";
}

}  // namespace
}  // namespace tralune
