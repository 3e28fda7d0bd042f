#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/input/Shortcut.h"
#include "core/input/SystemShortcuts.h"
#include "platform/sim/SystemHotKeysFixture.h"
#include "platform/sim/UsKeyboardLayout.h"

namespace tralune::testing {

// Installs a US layout and a Mac's factory system shortcuts for the length of a test.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Shortcut::setKeyboardLayout(std::make_shared<sim::UsKeyboardLayout>());
        SystemShortcuts::install(hotKeys, systemDefaults);
    }
    void TearDown() override {
        Shortcut::setKeyboardLayout(nullptr);
        SystemShortcuts::install(nullptr, nullptr);
    }

    std::shared_ptr<sim::FixtureSymbolicHotKeys> hotKeys =
        std::make_shared<sim::FixtureSymbolicHotKeys>();
    std::shared_ptr<sim::FixtureSystemDefaults> systemDefaults =
        std::make_shared<sim::FixtureSystemDefaults>();
};

using M = Shortcut::Modifiers;
inline constexpr M kFn = M::fn, kControl = M::control, kOption = M::option, kShift = M::shift,
                   kCommand = M::command;

}  // namespace tralune::testing
