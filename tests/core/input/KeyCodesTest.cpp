#include <gtest/gtest.h>

#include "core/input/KeyCodes.h"

namespace tralune::keys {
namespace {

TEST(KeyCodes, KeysymNamesOfDesktopSettings) {
    const std::pair<const char*, std::optional<KeyCode>> cases[] = {
        {"a", a},
        {"T", t},
        {"space", space},
        {"Page_Up", pageUp},
        {"Prior", pageUp},
        {"F11", f11},
        {"F20", f20},
        {"Print", f13},
        {"KP_Enter", keypadEnter},
        {"BackSpace", deleteKey},
        {"Delete", forwardDelete},
        {"8", eight},
        {"slash", slash},
        {"Left", leftArrow},
        {"XF86AudioMute", mute},
        {"", std::nullopt},
        {"Space", std::nullopt},
        {"ab", std::nullopt},
        {"XF86Calculator", std::nullopt},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(keyCodeForKeysymName(name), code) << name;
}

TEST(KeyCodes, EvdevCodesMapBothWays) {
    EXPECT_EQ(keyCodeForEvdev(30), a);
    EXPECT_EQ(keyCodeForEvdev(20), t);
    EXPECT_EQ(keyCodeForEvdev(57), space);
    EXPECT_EQ(keyCodeForEvdev(125), command);
    EXPECT_EQ(keyCodeForEvdev(100), rightOption);
    EXPECT_EQ(keyCodeForEvdev(99), f13);  // Print reads as F13
    EXPECT_EQ(keyCodeForEvdev(0), std::nullopt);
    EXPECT_EQ(evdevForKeyCode(f13), 183);
    EXPECT_EQ(evdevForKeyCode(help), 138);
    EXPECT_EQ(evdevForKeyCode(200), std::nullopt);
    // Every key of the main block survives the round trip.
    for (KeyCode code = 0; code <= 50; ++code) {
        const auto event = evdevForKeyCode(code);
        ASSERT_TRUE(event) << code;
        EXPECT_EQ(keyCodeForEvdev(*event), code);
    }
}

}  // namespace
}  // namespace tralune::keys
