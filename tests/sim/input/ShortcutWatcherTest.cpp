#include <gtest/gtest.h>

#include "InputScript.h"
#include "core/input/ShortcutWatcher.h"

namespace tralune::testing {
namespace {

using Side = Shortcut::Side;
using Gesture = InputMonitor::Gesture;

class ShortcutWatcherTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        settings.translate = Shortcut::press(kControl | kOption, keys::t);
        settings.screenshot = Shortcut::hold(kOption | kCommand);
        ASSERT_TRUE(monitor.start());
    }
    void play(std::string_view script) { InputScript(input, main).run(script); }

    // "10" for a row of three keys of which the first is down.
    std::string row(const Shortcut& shortcut) const {
        std::string out;
        for (std::size_t i = 0; i < shortcut.keycaps().size(); ++i) {
            out += watcher.isPressed(i, shortcut) ? '1' : '0';
        }
        return out;
    }

    VirtualMainQueue main;
    sim::SimulatedInput input{main.clock()};
    FixedInputSettings settings;
    InputMonitor monitor{input, main, settings};
    ShortcutWatcher watcher{Gesture::translate, input, main};
};

struct RowCase {
    const char* name;
    Shortcut shortcut;
    const char* typed;
    const char* row;
    bool down;
};

TEST_F(ShortcutWatcherTest, KeysGoDownWithTheModifiers) {
    const Shortcut controlCommand = Shortcut::hold(kControl | kCommand);
    const Shortcut leftOption = Shortcut::hold(kOption, Side::left);
    const RowCase cases[] = {
        {"nothing held", controlCommand, "", "00", false},
        {"control lowers only the first key", controlCommand, "+ctrl", "10", false},
        {"both held", controlCommand, "+ctrl +cmd", "11", true},
        {"right keys count for an either-side hold", controlCommand, "+rctrl +rcmd", "11", true},
        {"an extra modifier keeps the keys down but the shortcut is not down", controlCommand,
         "+ctrl +cmd +shift", "11", false},
        {"left option", leftOption, "+opt", "1", true},
        {"right option lowers the key of a left-option hold", leftOption, "+ropt", "1", false},
        {"both option keys", leftOption, "+opt +ropt", "1", false},
        {"fn holds read the Fn flag", Shortcut::hold(kFn | kCommand), "+fn +cmd", "11", true},
        {"a press's modifiers go down, its key does not", settings.translate.value(), "+ctrl +opt",
         "110", false},
    };
    watcher.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.typed);
        EXPECT_EQ(row(c.shortcut), c.row);
        EXPECT_EQ(watcher.isDown(c.shortcut), c.down);
        play("-all");
        EXPECT_EQ(row(c.shortcut), std::string(c.shortcut.keycaps().size(), '0'));
    }
}

TEST_F(ShortcutWatcherTest, FlagsFollowThisAndOtherApplications) {
    play("+ctrl");
    watcher.start();
    EXPECT_EQ(watcher.flags(), input.flags()) << "read when watching begins";
    input.setApplicationActive(true);
    play("+cmd");
    EXPECT_EQ(watcher.flags(), input.flags());
    input.setApplicationActive(false);
    play("-cmd");
    EXPECT_EQ(watcher.flags(), input.flags());
    watcher.start();
    EXPECT_EQ(input.monitorCount(), 2u) << "starting twice installs nothing more";
}

TEST_F(ShortcutWatcherTest, APressFlashesItsKeyEachTimeTheGestureFires) {
    const Shortcut press = settings.translate.value();
    watcher.start();
    std::vector<bool> flashes;
    ScopedConnection observer = watcher.keyFlash.observe([&](bool on) { flashes.push_back(on); });

    play("+ctrl +opt T");
    EXPECT_EQ(row(press), "111") << "the watcher never sees T; the monitor's firing lowers it";
    EXPECT_TRUE(watcher.isDown(press));
    main.advance(milliseconds(349));
    EXPECT_TRUE(watcher.keyFlash());
    main.advance(milliseconds(1));
    EXPECT_FALSE(watcher.keyFlash());

    // Firing again within the flash extends it.
    play("T wait:200 T wait:349");
    EXPECT_TRUE(watcher.keyFlash());
    main.advance(milliseconds(1));
    EXPECT_FALSE(watcher.keyFlash());
    EXPECT_EQ(flashes, (std::vector{true, false, true, false}));

    // The other gesture's firing does not flash this one.
    play("-all +opt +cmd wait:300");
    EXPECT_FALSE(watcher.keyFlash());
}

TEST_F(ShortcutWatcherTest, StopPutsEveryKeyUpAndRemovesItsMonitors) {
    const Shortcut press = settings.translate.value();
    watcher.start();
    play("+ctrl +opt T");
    EXPECT_EQ(row(press), "111");
    watcher.stop();
    EXPECT_EQ(row(press), "000");
    EXPECT_EQ(watcher.flags(), 0u);
    EXPECT_EQ(input.monitorCount(), 0u);
    EXPECT_FALSE(watcher.isWatching());

    play("T +cmd wait:1000");
    EXPECT_EQ(row(press), "000") << "neither firing nor modifiers reach a stopped watcher";
}

}  // namespace
}  // namespace tralune::testing
