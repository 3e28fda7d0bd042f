#include "X11InputFixture.h"

namespace tralune {
namespace {

using testing::X11InputFixture;
namespace xkey = testing::xkey;
namespace ef = eventflags;

class X11InputTest : public X11InputFixture {};

TEST_F(X11InputTest, KeysArriveWithTheirCanonicalCodes) {
    ASSERT_TRUE(makeTap());
    const struct {
        unsigned x;
        keys::KeyCode code;
    } cases[] = {
        {xkey::escape, keys::escape},
        {xkey::one, keys::one},
        {xkey::tab, keys::tab},
        {xkey::q, keys::q},
        {xkey::returnKey, keys::returnKey},
        {xkey::a, keys::a},
        {xkey::c, keys::c},
        {xkey::space, keys::space},
        {xkey::f1, keys::f1},
        {xkey::keypadEnter, keys::keypadEnter},
        {xkey::leftArrow, keys::leftArrow},
    };
    for (const auto& c : cases) {
        seen_.clear();
        type(c.x);
        ASSERT_TRUE(pumpUntil([&] { return !seen(TapEventType::keyUp).empty(); })) << c.x;
        const auto downs = seen(TapEventType::keyDown);
        ASSERT_EQ(downs.size(), 1u) << c.x;
        EXPECT_EQ(downs[0], (TapEvent{TapEventType::keyDown, c.code, 0, 0})) << c.x;
        EXPECT_EQ(seen(TapEventType::keyUp)[0].keyCode, c.code) << c.x;
    }
}

TEST_F(X11InputTest, ModifierKeysGiveTheirSideBits) {
    ASSERT_TRUE(makeTap());
    const struct {
        unsigned x;
        keys::KeyCode code;
        std::uint64_t flags;
    } cases[] = {
        {xkey::controlL, keys::control, ef::control | ef::leftControl},
        {xkey::controlR, keys::rightControl, ef::control | ef::rightControl},
        {xkey::shiftL, keys::shift, ef::shift | ef::leftShift},
        {xkey::shiftR, keys::rightShift, ef::shift | ef::rightShift},
        {xkey::altL, keys::option, ef::option | ef::leftOption},
        {xkey::altR, keys::rightOption, ef::option | ef::rightOption},
        {xkey::superL, keys::command, ef::command | ef::leftCommand},
        {xkey::superR, keys::rightCommand, ef::command | ef::rightCommand},
    };
    for (const auto& c : cases) {
        seen_.clear();
        type(c.x);
        ASSERT_TRUE(pumpUntil([&] { return seen(TapEventType::flagsChanged).size() == 2; })) << c.x;
        const auto changes = seen(TapEventType::flagsChanged);
        EXPECT_EQ(changes[0], (TapEvent{TapEventType::flagsChanged, c.code, c.flags, 0})) << c.x;
        EXPECT_EQ(changes[1], (TapEvent{TapEventType::flagsChanged, c.code, 0, 0})) << c.x;
        EXPECT_TRUE(seen(TapEventType::keyDown).empty()) << "modifiers are no key-downs";
    }
}

TEST_F(X11InputTest, ControlSuperChordReachesTapsAndFlagMonitors) {
    ASSERT_TRUE(makeTap());
    std::vector<std::uint64_t> heard;
    auto monitor = input_->addMonitor(ModifierFlagsEvents::Scope::global,
                                      [&](std::uint64_t flags) { heard.push_back(flags); });
    ASSERT_TRUE(monitor);
    EXPECT_FALSE(input_->addMonitor(ModifierFlagsEvents::Scope::local, [](std::uint64_t) {}));

    const auto both = ef::control | ef::leftControl | ef::command | ef::rightCommand;
    key(xkey::controlL, true);
    key(xkey::superR, true);
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(input_->currentModifierFlags(), both);
    type(xkey::c);  // a key during the chord carries the chord's flags
    ASSERT_TRUE(pumpUntil([&] { return sawKeyDown(keys::c); }));
    EXPECT_EQ(seen(TapEventType::keyDown).back().flags, both);
    key(xkey::superR, false);
    key(xkey::controlL, false);
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 4; }));

    const std::vector<std::uint64_t> expected{ef::control | ef::leftControl, both,
                                              ef::control | ef::leftControl, 0};
    EXPECT_EQ(heard, expected);
    std::vector<std::uint64_t> tapped;
    for (const auto& e : seen(TapEventType::flagsChanged)) tapped.push_back(e.flags);
    EXPECT_EQ(tapped, expected);

    input_->removeMonitor(monitor);
    type(xkey::shiftL);
    ASSERT_TRUE(pumpUntil([&] { return seen(TapEventType::flagsChanged).size() == 6; }));
    EXPECT_EQ(heard.size(), 4u) << "a removed monitor hears nothing";
}

TEST_F(X11InputTest, AKeyDownForAHeldKeyIsARepeat) {
    ASSERT_TRUE(makeTap());
    setQuickAutoRepeat();
    key(xkey::a, true);
    ASSERT_TRUE(pumpUntil([&] { return seen(TapEventType::keyDown).size() >= 3; }));
    key(xkey::a, false);
    ASSERT_TRUE(pumpUntil([&] { return !seen(TapEventType::keyUp).empty(); }));
    const auto downs = seen(TapEventType::keyDown);
    EXPECT_EQ(downs[0].autorepeat, 0);
    for (std::size_t i = 1; i < downs.size(); ++i) EXPECT_NE(downs[i].autorepeat, 0) << i;

    seen_.clear();
    type(xkey::a);
    ASSERT_TRUE(pumpUntil([&] { return !seen(TapEventType::keyUp).empty(); }));
    EXPECT_EQ(seen(TapEventType::keyDown).at(0).autorepeat, 0) << "after the key-up, a new press";
}

TEST_F(X11InputTest, ButtonsAndMotion) {
    ASSERT_TRUE(makeTap());
    moveTo(100, 200);
    ASSERT_TRUE(pumpUntil([&] { return !seen(TapEventType::mouseMoved).empty(); }));
    EXPECT_EQ(input_->pointerLocation(), (Point{100, 768 - 200}));

    seen_.clear();
    button(1, true);
    moveTo(120, 200);
    button(1, false);
    button(3, true);
    moveTo(140, 200);
    button(3, false);
    button(2, true);
    button(2, false);
    button(4, true);  // a wheel step
    button(4, false);
    moveTo(160, 200);
    ASSERT_TRUE(pumpUntil([&] { return !seen(TapEventType::mouseMoved).empty(); }));
    std::vector<TapEventType> types;
    for (const auto& e : seen_) types.push_back(e.type);
    const std::vector<TapEventType> expected{
        TapEventType::leftMouseDown,  TapEventType::leftMouseDragged,  TapEventType::leftMouseUp,
        TapEventType::rightMouseDown, TapEventType::rightMouseDragged, TapEventType::rightMouseUp,
        TapEventType::otherMouseDown, TapEventType::otherMouseUp,      TapEventType::mouseMoved,
    };
    EXPECT_EQ(types, expected);
}

TEST_F(X11InputTest, TapsSeeOnlyTheirMaskAndNothingWhenDisabled) {
    std::vector<TapEvent> keysOnly;
    auto tap = input_->createTap(maskBit(TapEventType::keyDown), TapOptions::listenOnly,
                                 [&](const TapEvent& e) {
                                     keysOnly.push_back(e);
                                     return TapDecision::swallow;
                                 });
    ASSERT_TRUE(tap);
    ASSERT_TRUE(makeTap());  // the fixture's tap tells when events have arrived
    type(xkey::q);
    type(xkey::shiftL);
    ASSERT_TRUE(pumpUntil([&] { return seen(TapEventType::flagsChanged).size() == 2; }));
    EXPECT_TRUE(keysOnly.empty()) << "a tap made disabled sees nothing";

    tap->setEnabled(true);
    type(xkey::q);
    type(xkey::shiftL);
    ASSERT_TRUE(pumpUntil([&] { return seen(TapEventType::flagsChanged).size() == 4; }));
    ASSERT_EQ(keysOnly.size(), 1u);
    EXPECT_EQ(keysOnly[0].keyCode, keys::q);

    tap->invalidate();
    EXPECT_FALSE(tap->isEnabled());
    type(xkey::q);
    type(xkey::shiftL);
    ASSERT_TRUE(pumpUntil([&] { return seen(TapEventType::flagsChanged).size() == 6; }));
    EXPECT_EQ(keysOnly.size(), 1u);
}

TEST_F(X11InputTest, TypingClockFollowsKeyDowns) {
    ASSERT_TRUE(makeTap());
    EXPECT_GT(input_->secondsSinceLastKeyDown(), input_->systemUptime()) << "no key yet";
    type(xkey::a);
    ASSERT_TRUE(pumpUntil([&] { return sawKeyDown(keys::a); }));
    EXPECT_GE(input_->secondsSinceLastKeyDown(), 0.0);
    EXPECT_LT(input_->secondsSinceLastKeyDown(), 5.0);
    EXPECT_LE(input_->secondsSinceLastKeyDown(), input_->systemUptime());
}

TEST_F(X11InputTest, ALostRecordingDisablesTapsWithANoticeAndCanBeRestarted) {
    auto tap = makeTap();
    ASSERT_TRUE(tap);
    const auto fds = input_->fileDescriptors();
    ASSERT_EQ(fds.size(), 2u);
    // The server sees the recording client go away.
    shutdown(fds[0], SHUT_RDWR);
    ASSERT_TRUE(pumpUntil([&] { return !seen(TapEventType::tapDisabledByTimeout).empty(); }));
    EXPECT_FALSE(tap->isEnabled());
    EXPECT_FALSE(input_->isRecording());

    tap->setEnabled(true);
    EXPECT_TRUE(tap->isEnabled());
    EXPECT_TRUE(input_->isRecording());
    seen_.clear();
    type(xkey::a);
    ASSERT_TRUE(pumpUntil([&] { return sawKeyDown(keys::a); }));
}

TEST_F(X11InputTest, TheMainLoopWatchesBothConnectionsWhileASourceIsAttached) {
    std::vector<int> watched;
    std::vector<std::function<void()>> wakeUps;
    std::vector<std::weak_ptr<void>> handles;
    linux_desktop::X11Input input(server_.name(), [&](int fd, std::function<void()> onReadable) {
        watched.push_back(fd);
        wakeUps.push_back(std::move(onReadable));
        auto handle = std::make_shared<int>(fd);
        handles.push_back(handle);
        return std::shared_ptr<void>(handle);
    });
    std::vector<TapEvent> events;
    auto tap = input.createTap(maskBit(TapEventType::keyDown), TapOptions::listenOnly,
                               [&](const TapEvent& e) {
                                   events.push_back(e);
                                   return TapDecision::pass;
                               });
    ASSERT_TRUE(tap);
    auto source = input.createSource(tap);
    input.addToMainLoop(source);
    tap->setEnabled(true);
    EXPECT_EQ(watched, input.fileDescriptors());

    type(xkey::a);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (events.empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{watched[0], POLLIN, 0};
        if (poll(&fd, 1, 50) > 0) wakeUps[0]();
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyCode, keys::a);

    input.removeFromMainLoop(source);
    for (const auto& handle : handles) EXPECT_TRUE(handle.expired());
    EXPECT_FALSE(input.isRecording()) << "nobody would read it";
    EXPECT_TRUE(input.isAvailable());

    // A flag monitor alone keeps a recording, and the loop watching it.
    auto monitor = input.addMonitor(ModifierFlagsEvents::Scope::global, [](std::uint64_t) {});
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(input.isRecording());
    EXPECT_FALSE(handles.back().expired());
    input.removeMonitor(monitor);
    EXPECT_FALSE(input.isRecording());
}

TEST(X11InputWithoutDisplay, AnswersThatNothingCanBeWatched) {
    linux_desktop::X11Input input(":no-such-display");
    EXPECT_FALSE(input.isAvailable());
    EXPECT_TRUE(input.fileDescriptors().empty());
    EXPECT_FALSE(input.createTap(maskBit(TapEventType::keyDown), TapOptions::activeFilter,
                                 [](const TapEvent&) { return TapDecision::pass; }));
    EXPECT_FALSE(input.addMonitor(ModifierFlagsEvents::Scope::global, [](std::uint64_t) {}));
    EXPECT_EQ(input.currentModifierFlags(), 0u);
    EXPECT_GT(input.secondsSinceLastKeyDown(), input.systemUptime());
    input.setSwallowableKeys({{keys::escape, {}, false}});
    input.processPending();
}

}  // namespace
}  // namespace tralune
