#include "X11InputFixture.h"

namespace tralune {
namespace {

using testing::X11InputFixture;
namespace xkey = testing::xkey;
using Modifiers = Shortcut::Modifiers;

// The popup's way of using the port: Escape is swallowed, Tab is let through, letters are
// never reserved.
class X11InputSwallowTest : public X11InputFixture {
protected:
    void SetUp() override {
        X11InputFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createFocusWindow();
        ASSERT_TRUE(makeTap([this](const TapEvent& e) {
            return e.type == TapEventType::keyDown && swallowing_ == e.keyCode
                       ? TapDecision::swallow
                       : TapDecision::pass;
        }));
    }

    // Types `code`, then a letter that is never grabbed, and waits until the adapter has seen
    // the letter: by then it has settled `code` too (the server sent the grabbed copy first), and
    // a round trip brings every key it replayed to the window.
    void typeAndSettle(unsigned code) {
        const auto before = keyDownsSeen(keys::q);
        type(code);
        type(xkey::q);
        ASSERT_TRUE(pumpUntil([&] { return keyDownsSeen(keys::q) > before; }));
        input_->processPending();
        XSync(display_, False);
        readWindowEvents();
    }
    long keyDownsSeen(keys::KeyCode code) const {
        return std::count_if(seen_.begin(), seen_.end(), [&](const TapEvent& e) {
            return e.type == TapEventType::keyDown && e.keyCode == code && e.autorepeat == 0;
        });
    }

    keys::KeyCode swallowing_ = keys::escape;
};

TEST_F(X11InputSwallowTest, GrabbedKeysAreSwallowedOrReplayedOnce) {
    EXPECT_FALSE(input_->filtersEveryKey());
    input_->setSwallowableKeys(
        {{keys::escape, Modifiers(), false}, {keys::tab, Modifiers(), false}});

    typeAndSettle(xkey::escape);
    EXPECT_EQ(receivedCount(xkey::escape), 0) << "a swallowed key never reaches the focus";
    EXPECT_EQ(keyDownsSeen(keys::escape), 1);

    typeAndSettle(xkey::tab);
    EXPECT_EQ(receivedCount(xkey::tab), 1) << "a key let through is replayed once";
    EXPECT_EQ(keyDownsSeen(keys::tab), 1) << "the replay is not seen as a new key";

    typeAndSettle(xkey::a);
    EXPECT_EQ(receivedCount(xkey::a), 1) << "an ungrabbed key goes its way untouched";
    EXPECT_EQ(keyDownsSeen(keys::a), 1);

    // Typing the replayed key again behaves the same.
    typeAndSettle(xkey::tab);
    EXPECT_EQ(receivedCount(xkey::tab), 2);
    EXPECT_EQ(keyDownsSeen(keys::tab), 2);
}

TEST_F(X11InputSwallowTest, KeysTypedWhileASwallowedKeyIsDownAreReplayed) {
    input_->setSwallowableKeys({{keys::escape, Modifiers(), false}});
    key(xkey::escape, true);
    type(xkey::a);  // the whole keyboard is grabbed until Escape goes up
    key(xkey::escape, false);
    typeAndSettle(xkey::a);
    EXPECT_EQ(receivedCount(xkey::escape), 0);
    EXPECT_EQ(receivedCount(xkey::a), 2);
    EXPECT_EQ(keyDownsSeen(keys::a), 2);
}

TEST_F(X11InputSwallowTest, AnUngrabbedKeyCannotBeSwallowed) {
    input_->setSwallowableKeys({});
    typeAndSettle(xkey::escape);
    EXPECT_EQ(receivedCount(xkey::escape), 1);
    EXPECT_EQ(keyDownsSeen(keys::escape), 1) << "the taps still saw it";
}

TEST_F(X11InputSwallowTest, LocksDoNotDefeatTheGrab) {
    input_->setSwallowableKeys({{keys::escape, Modifiers(), false}});
    type(xkey::capsLock);
    typeAndSettle(xkey::escape);
    EXPECT_EQ(receivedCount(xkey::escape), 0);
    EXPECT_NE(input_->currentModifierFlags() & eventflags::capsLock, 0u);
    type(xkey::capsLock);
}

TEST_F(X11InputSwallowTest, ModifiersOfAReservedKeyMustMatch) {
    swallowing_ = keys::c;
    input_->setSwallowableKeys({{keys::c, Modifiers::command, false}});

    key(xkey::superL, true);
    typeAndSettle(xkey::c);
    key(xkey::superL, false);
    EXPECT_EQ(receivedCount(xkey::c), 0) << "Super+C is reserved and swallowed";

    typeAndSettle(xkey::c);
    EXPECT_EQ(receivedCount(xkey::c), 1) << "a plain C is not reserved";

    // Any modifiers: reserved with and without Control.
    input_->setSwallowableKeys({{keys::c, Modifiers(), true}});
    typeAndSettle(xkey::c);
    key(xkey::controlL, true);
    typeAndSettle(xkey::c);
    key(xkey::controlL, false);
    EXPECT_EQ(receivedCount(xkey::c), 1);
    EXPECT_EQ(keyDownsSeen(keys::c), 4);
}

TEST_F(X11InputSwallowTest, ChangingTheReservedKeysMovesTheGrabs) {
    input_->setSwallowableKeys({{keys::escape, Modifiers(), false}});
    typeAndSettle(xkey::escape);
    EXPECT_EQ(receivedCount(xkey::escape), 0);

    swallowing_ = keys::tab;
    input_->setSwallowableKeys({{keys::tab, Modifiers(), false}});
    typeAndSettle(xkey::escape);
    typeAndSettle(xkey::tab);
    EXPECT_EQ(receivedCount(xkey::escape), 1) << "no longer reserved";
    EXPECT_EQ(receivedCount(xkey::tab), 0);

    // Modifier keys are never grabbed, so a hold stays visible to everyone.
    input_->setSwallowableKeys({{keys::control, Modifiers(), true}});
    const std::set<std::pair<unsigned, unsigned>> none;
    EXPECT_EQ(input_->grabbedKeys(), none);
}

TEST_F(X11InputSwallowTest, AModifierMappingChangeMovesTheGrabs) {
    input_->setSwallowableKeys({{keys::c, Modifiers::command, false}});
    ASSERT_EQ(input_->grabbedKeys().size(), 1u);
    EXPECT_EQ(input_->grabbedKeys().begin()->second, unsigned(Mod4Mask));

    // Super moves from Mod4 to Mod3, as some layouts have it.
    XModifierKeymap* map = XGetModifierMapping(display_);
    for (const unsigned code : {xkey::superL, xkey::superR}) {
        map = XDeleteModifiermapEntry(map, code, Mod4MapIndex);
        map = XInsertModifiermapEntry(map, code, Mod3MapIndex);
    }
    ASSERT_EQ(XSetModifierMapping(display_, map), MappingSuccess);
    XFreeModifiermap(map);
    XSync(display_, False);
    ASSERT_TRUE(pumpUntil([&] {
        return input_->grabbedKeys().size() == 1 &&
               input_->grabbedKeys().begin()->second == unsigned(Mod3Mask);
    }));
}

TEST_F(X11InputSwallowTest, HeldSwallowedKeyRepeatsAreSwallowedToo) {
    input_->setSwallowableKeys({{keys::escape, Modifiers(), false}});
    setQuickAutoRepeat();
    key(xkey::escape, true);
    ASSERT_TRUE(pumpUntil([&] { return seen(TapEventType::keyDown).size() >= 3; }));
    key(xkey::escape, false);
    typeAndSettle(xkey::a);
    EXPECT_EQ(receivedCount(xkey::escape), 0);
    EXPECT_EQ(keyDownsSeen(keys::escape), 1);
}

}  // namespace
}  // namespace tralune
