#include <gtest/gtest.h>

#include "InputScript.h"
#include "core/persistence/Preferences.h"
#include "platform/sim/MemoryDefaults.h"

namespace tralune::testing {
namespace {

// The monitor of the application reads the preferences at each event, so a change in the
// settings window takes effect at the next key without telling the monitor.
class InputMonitorPreferencesTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        preferences = &Preferences::install(
            std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()));
        monitor.setDelegate(&delegate);
        ASSERT_TRUE(monitor.start());
    }
    void play(std::string_view script) { InputScript(input, main).run(script); }

    Preferences* preferences = nullptr;
    VirtualMainQueue main;
    sim::SimulatedInput input{main.clock()};
    RecordingDelegate delegate{main};
    InputMonitor monitor{input, main};
};

TEST_F(InputMonitorPreferencesTest, ChangesTakeEffectAtTheNextEvent) {
    play("+ctrl +cmd wait:300 -all +opt +cmd wait:300 -all");
    EXPECT_EQ(joined(delegate.calls),
              "300 holdStarted(0,0) | 300 holdEnded | 600 screenshotRequested(0,0)")
        << "the default shortcuts and delay";

    delegate.calls.clear();
    preferences->holdDelay = 0.5;
    preferences->translateShortcut = Shortcut::press(kControl | kOption, keys::t);
    play("+ctrl +cmd wait:1000 -all +ctrl +opt T -all +opt +cmd wait:499");
    EXPECT_EQ(joined(delegate.calls), "1600 translateRequested(0,0)");
    play("wait:1 -all");
    EXPECT_EQ(joined(delegate.calls),
              "1600 translateRequested(0,0) | 2100 screenshotRequested(0,0)");

    delegate.calls.clear();
    preferences->isEnabled = false;
    play("+ctrl +opt T -all +opt +cmd wait:1000 -all");
    EXPECT_EQ(joined(delegate.calls), "2100 keyPressed(T)");
    EXPECT_EQ(input.swallowed().size(), 1u) << "only the T typed while the press was on";
}

}  // namespace
}  // namespace tralune::testing
