#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "../apps/TestText.h"
#include "AtspiDesktop.h"
#include "core/capture/AXNames.h"
#include "core/capture/TextCapture.h"
#include "core/capture/Utf16Text.h"
#include "core/platform/Sleeper.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiBusStatus.h"
#include "platform/linux/ProcRunningApplications.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11WindowList.h"

// after gtest: Xlib's macros must not reach its headers
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gio/gio.h>
#include <glib.h>
#include <signal.h>
#include <unistd.h>

namespace tralune::linux_desktop {
namespace {

using namespace std::chrono_literals;
using testing::AtspiDesktop;

constexpr double kScreenHeight = 768;
// Astral characters take two UTF-16 units and one AT-SPI character.
const std::string kUnicodeParagraph1 =
    "Emoji \xF0\x9F\x98\x80 open the first paragraph \xF0\x9F\x8E\x89.";
const std::string kUnicodeParagraph2 =
    "The second paragraph \xF0\x9F\x8C\x8D follows the emoji and comes back whole.";

// The GTK window at the top left; the Qt window overlapping it, on top (mapped later, no window
// manager); a second GTK window with astral characters below, clear of both.
class AtspiAccessibilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        desktop = new AtspiDesktop();
        if (!desktop->ready()) return;
        connection = new X11Connection(desktop->display());
        windows = new X11WindowList(*connection);
        ax = new AtspiAccessibility(*windows, x11RootOrigin(*connection));
        applications = new ProcRunningApplications();
        sleeper = new ThreadSleeper();
        capture = new TextCapture({*ax, *windows, *applications, *sleeper});

        const auto textFile = desktop->home() / "unicode.txt";
        std::ofstream(textFile) << kUnicodeParagraph1 << "\n\n" << kUnicodeParagraph2 << "\n";
        gtk = desktop->start("tralune-test-gtk", 0, 0);
        qt = desktop->start("tralune-test-qt", 200, 80);
        unicode = desktop->start("tralune-test-gtk", 0, 450, textFile.string());
        for (auto* app : {gtk, qt, unicode}) {
            if (!app || app->paragraphs.size() < 2 ||
                !AtspiDesktop::waitFor([&] { return ax->applicationElement(app->child.pid); },
                                       10s)) {
                startFailure = "a test application did not start or did not reach the bus";
                return;
            }
        }
    }

    static void TearDownTestSuite() {
        delete capture;
        delete sleeper;
        delete applications;
        delete ax;
        delete windows;
        delete connection;
        delete desktop;
    }

    void SetUp() override {
        if (!desktop->ready()) GTEST_SKIP() << desktop->skipReason() << "; AT-SPI adapter untested";
        ASSERT_TRUE(startFailure.empty()) << startFailure;
    }

    // Over the middle of a paragraph's text, a little in from its left edge.
    static Point inside(const Rect& paragraph) {
        return {paragraph.minX() + 20, paragraph.minY() + paragraph.height() / 2};
    }
    static Point bottomLeft(Point topLeft) { return {topLeft.x, kScreenHeight - topLeft.y}; }

    static AXElement hit(Point topLeft) {
        auto reply = ax->elementAtPosition(topLeft);
        auto* element = reply.value.get<AXElement>();
        return reply.ok() && element ? *element : nullptr;
    }
    static std::string stringOf(const AXElement& e, std::string_view name) {
        auto reply = ax->attribute(e, name);
        auto* s = reply.value.get<std::u16string>();
        return reply.ok() && s ? toUtf8(*s) : std::string();
    }
    static AXRange rangeAt(const AXElement& e, Point topLeft) {
        auto reply = ax->parameterizedAttribute(e, ax::kRangeForPosition, AXValue(topLeft));
        auto* r = reply.value.get<AXRange>();
        return reply.ok() && r ? *r : AXRange{-99, -99};
    }

    static inline AtspiDesktop* desktop = nullptr;
    static inline X11Connection* connection = nullptr;
    static inline X11WindowList* windows = nullptr;
    static inline AtspiAccessibility* ax = nullptr;
    static inline ProcRunningApplications* applications = nullptr;
    static inline ThreadSleeper* sleeper = nullptr;
    static inline TextCapture* capture = nullptr;
    static inline AtspiDesktop::App* gtk = nullptr;
    static inline AtspiDesktop::App* qt = nullptr;
    static inline AtspiDesktop::App* unicode = nullptr;
    static inline std::string startFailure;
};

TEST_F(AtspiAccessibilityTest, CapturesTheParagraphUnderThePointInTheTopmostWindow) {
    struct Case {
        const char* name;
        AtspiDesktop::App* app;
        std::string paragraph;
        const char* appName;
    };
    const Case cases[] = {
        {"GTK text view", gtk, TRALUNE_TEST_PARAGRAPH_2, "tralune-test-gtk"},
        // Over the GTK window's text too, which AT-SPI alone would answer with.
        {"Qt text edit over the GTK window", qt, TRALUNE_TEST_PARAGRAPH_2, "tralune-test-qt"},
        {"astral characters", unicode, kUnicodeParagraph2, "tralune-test-gtk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect paragraph = c.app->paragraphs[1];
        const Point at = inside(paragraph);
        const auto before = ax->callCount();
        const auto result = capture->capture(bottomLeft(at), {kScreenHeight, {}});
        RecordProperty(std::string("atspi_calls_") + c.appName, int(ax->callCount() - before));
        ASSERT_TRUE(result.isText()) << result.description();
        const auto& captured = *result.capturedText();
        EXPECT_EQ(captured.text, c.paragraph);
        EXPECT_EQ(captured.appName, c.appName);
        // The paragraph's own rectangle, flipped: its lines, not the whole view.
        const Rect topLeft = flipY(captured.bounds, kScreenHeight);
        EXPECT_TRUE(topLeft.contains(at));
        EXPECT_NEAR(topLeft.minY(), paragraph.minY(), 3);
        EXPECT_NEAR(topLeft.height(), paragraph.height(), 3);
    }
}

TEST_F(AtspiAccessibilityTest, QtTextEditAnswersForItsViewport) {
    auto element = hit(inside(qt->paragraphs[1]));
    ASSERT_TRUE(element);
    EXPECT_EQ(stringOf(element, ax::kRole), "AXTextArea");
    EXPECT_EQ(ax->processID(element), qt->child.pid);
}

TEST_F(AtspiAccessibilityTest, CharacterUnderThePointInUtf16UnitsAndNoneBelowTheLastLine) {
    const auto p1 = std::u16string(toUtf16(TRALUNE_TEST_PARAGRAPH_1));
    const auto u1 = toUtf16(kUnicodeParagraph1);
    struct Case {
        const char* name;
        AtspiDesktop::App* app;
        std::int64_t secondParagraphStart;  // UTF-16 units
    };
    const Case cases[] = {
        {"GTK", gtk, std::int64_t(p1.size()) + 2},
        {"Qt", qt, std::int64_t(p1.size()) + 2},
        {"astral characters", unicode, std::int64_t(u1.size()) + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect second = c.app->paragraphs[1];
        const Point firstCharacter{second.minX() + 2, second.minY() + 4};
        auto element = hit(firstCharacter);
        ASSERT_TRUE(element);
        EXPECT_EQ(rangeAt(element, firstCharacter), (AXRange{c.secondParagraphStart, 1}));

        // Below the last paragraph, inside the text area: GTK answers the length, Qt −1.
        const Rect last = c.app->paragraphs.back();
        const Point below{last.minX() + 40, last.maxY() + 40};
        element = hit(below);
        ASSERT_TRUE(element);
        EXPECT_EQ(rangeAt(element, below).location, -1);
    }
}

TEST_F(AtspiAccessibilityTest, PasswordFieldIsNeverRead) {
    // The entry sits above the text view, across the window's top.
    const Point entry{100, 25};
    EXPECT_EQ(capture->capture(bottomLeft(entry), {kScreenHeight, {}}).kind(),
              CaptureResult::Kind::ignored);

    auto element = hit(entry);
    ASSERT_TRUE(element);
    EXPECT_EQ(stringOf(element, ax::kRole), "AXTextField");
    EXPECT_EQ(stringOf(element, ax::kSubrole), ax::kSecureTextFieldSubrole);
    for (auto name : {ax::kValue, ax::kNumberOfCharacters})
        EXPECT_FALSE(ax->attribute(element, name).ok()) << name;
    for (const auto& [name, parameter] : {std::pair{ax::kStringForRange, AXValue(AXRange{0, 5})},
                                          std::pair{ax::kBoundsForRange, AXValue(AXRange{0, 5})},
                                          std::pair{ax::kRangeForPosition, AXValue(entry)}})
        EXPECT_FALSE(ax->parameterizedAttribute(element, name, parameter).ok()) << name;
}

TEST_F(AtspiAccessibilityTest, TreeRolesWindowAndApplication) {
    auto text = hit(inside(gtk->paragraphs[0]));
    ASSERT_TRUE(text);
    EXPECT_EQ(stringOf(text, ax::kRole), "AXTextArea");

    auto window = ax->attribute(text, ax::kWindow);
    ASSERT_TRUE(window.ok());
    const AXElement w = *window.value.get<AXElement>();
    EXPECT_EQ(stringOf(w, ax::kRole), "AXWindow");
    EXPECT_EQ(stringOf(w, ax::kTitle), "Tralune GTK test");
    auto position = ax->attribute(w, ax::kPosition);
    ASSERT_TRUE(position.ok());
    EXPECT_EQ(*position.value.get<Point>(), (Point{0, 0}));

    // Up through the parents: scroll pane, the box, then the same window.
    AXElement current = text;
    std::vector<std::string> roles;
    for (int i = 0; i < 10 && current && !ax->isSameElement(current, w); ++i) {
        auto parent = ax->attribute(current, ax::kParent);
        current = parent.ok() ? *parent.value.get<AXElement>() : nullptr;
        if (current) roles.push_back(stringOf(current, ax::kRole));
    }
    EXPECT_THAT(roles, ::testing::ElementsAre("AXScrollArea", "AXGroup", "AXWindow"));

    auto children = ax->attribute(w, ax::kChildren);
    ASSERT_TRUE(children.ok());
    EXPECT_EQ(children.value.get<AXList>()->size(), 1u);

    auto app = ax->applicationElement(gtk->child.pid);
    ASSERT_TRUE(app);
    EXPECT_EQ(stringOf(app, ax::kRole), "AXApplication");
    EXPECT_EQ(ax->setAttribute(app, ax::kManualAccessibility, AXValue(true)), AXError::none);
    EXPECT_EQ(ax->parameterizedAttribute(text, ax::kTextMarkerForPosition,
                                         AXValue(inside(gtk->paragraphs[0])))
                  .error,
              AXError::attributeUnsupported);
}

// The paragraph outline lies over the text it outlines; the pointer passes through it. A window
// of this process that takes the pointer (the popup) is this process's: the capture leaves it.
TEST_F(AtspiAccessibilityTest, OutlineIsLookedThroughAndOwnPopupIsLeftAlone) {
    Display* display = XOpenDisplay(desktop->display().c_str());
    ASSERT_NE(display, nullptr);
    const Rect paragraph = gtk->paragraphs[1];
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window outline = XCreateWindow(
        display, DefaultRootWindow(display), int(paragraph.minX()) - 4, int(paragraph.minY()) - 4,
        unsigned(paragraph.width()) + 8, unsigned(paragraph.height()) + 8, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    long pid = getpid();
    XChangeProperty(display, outline, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    XShapeCombineRectangles(display, outline, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XMapRaised(display, outline);
    XSync(display, False);

    const auto result = capture->capture(bottomLeft(inside(paragraph)), {kScreenHeight, {}});
    // Now taking the pointer, like the popup.
    XShapeCombineMask(display, outline, ShapeInput, 0, 0, 0 /* None: the whole window */, ShapeSet);
    XSync(display, False);
    const auto overPopup = capture->capture(bottomLeft(inside(paragraph)), {kScreenHeight, {}});
    XCloseDisplay(display);
    ASSERT_TRUE(result.isText()) << result.description();
    EXPECT_EQ(result.capturedText()->text, TRALUNE_TEST_PARAGRAPH_2);
    EXPECT_EQ(overPopup, CaptureResult::ignored());
}

TEST_F(AtspiAccessibilityTest, NothingAtAPointWithoutWindows) {
    const Point empty{900, 700};
    EXPECT_FALSE(ax->elementAtPosition(empty).ok());
    EXPECT_EQ(capture->capture(bottomLeft(empty), {kScreenHeight, {}}).kind(),
              CaptureResult::Kind::ignored);
}

// As in the application: captures on a worker thread while the GUI thread runs GLib's default
// main loop, which must not dispatch the adapter's connection.
TEST_F(AtspiAccessibilityTest, CapturesFromTheCaptureThread) {
    CaptureResult result = CaptureResult::ignored();
    std::atomic<bool> done = false;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            result = capture->capture(bottomLeft(inside(gtk->paragraphs[2])), {kScreenHeight, {}});
        done = true;
        g_main_context_wakeup(nullptr);
    });
    while (!done) g_main_context_iteration(nullptr, TRUE);
    worker.join();
    ASSERT_TRUE(result.isText()) << result.description();
    EXPECT_EQ(result.capturedText()->text, TRALUNE_TEST_PARAGRAPH_3);
}

// A stopped application cannot answer: the capture gives up within its budget instead of
// waiting on every call, and the next capture does not wait for it again.
TEST_F(AtspiAccessibilityTest, HungApplicationCostsOneTimeout) {
    const Point at = bottomLeft(inside(qt->paragraphs[1]));
    ASSERT_TRUE(capture->capture(at, {kScreenHeight, {}}).isText());
    kill(qt->child.pid, SIGSTOP);
    const auto start = std::chrono::steady_clock::now();
    const auto first = capture->capture(at, {kScreenHeight, {}});
    const auto second = capture->capture(at, {kScreenHeight, {}});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    kill(qt->child.pid, SIGCONT);
    // Its window is still there: something is, but nothing can be read.
    EXPECT_EQ(first, CaptureResult::noText(std::nullopt));
    EXPECT_EQ(second, CaptureResult::noText(std::nullopt));
    // One messaging timeout (0.4 s), and a wide margin for a loaded machine.
    EXPECT_LT(elapsed, 2 * TextCapture::kMessagingTimeout + 1s);
}

// Another client flips the switch, as the desktop's settings would.
bool switchFromElsewhere(bool on) {
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_clear_error(&error);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(on)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    g_clear_error(&error);
    if (reply) g_variant_unref(reply);
    g_object_unref(bus);
    return reply != nullptr;
}

TEST_F(AtspiAccessibilityTest, TrustedOnceTheAccessibilityBusIsOn) {
    EXPECT_EQ(accessibilityBusEnabled(), true);
    EXPECT_TRUE(ax->isTrusted());
}

// Asked every few seconds for the life of the process: answered from the launcher's change
// signals, not a round trip each time (a stopped launcher does not delay it), and still right
// when the switch moves.
TEST_F(AtspiAccessibilityTest, TrustFollowsTheSwitchWithoutAskingTheLauncherEachTime) {
    ASSERT_EQ(accessibilityBusEnabled(), true);
    ASSERT_EQ(kill(desktop->launcherPid(), SIGSTOP), 0);
    const auto whileStopped = accessibilityBusEnabled();
    kill(desktop->launcherPid(), SIGCONT);
    EXPECT_EQ(whileStopped, true);

    ASSERT_TRUE(switchFromElsewhere(false));
    EXPECT_TRUE(AtspiDesktop::waitFor([] { return accessibilityBusEnabled() == false; }, 5s));
    EXPECT_FALSE(ax->isTrusted());
    ASSERT_TRUE(switchFromElsewhere(true));
    EXPECT_TRUE(AtspiDesktop::waitFor([] { return accessibilityBusEnabled() == true; }, 5s));
    EXPECT_TRUE(ax->isTrusted());
}

}  // namespace
}  // namespace tralune::linux_desktop
