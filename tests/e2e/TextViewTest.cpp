// Point and translate on real applications: Tralune reads the paragraph under the pointer
// through AT-SPI when Control+Super is held, shows the popup below it, and steers it by keys.
#include <thread>

#include "TestText.h"
#include "TraluneDesktop.h"

namespace tralune::e2e {
namespace {

using namespace std::chrono_literals;

class GtkTextView : public TraluneDesktop {
protected:
    void SetUp() override {
        TraluneDesktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app_ = &startApp(TRALUNE_TEST_GTK, {"--print-keys"});
        ASSERT_EQ(app_->paragraphs.size(), 3u) << "the GTK application did not report its text";
    }

    // Holds over the second paragraph until its translation is saved; the popup stays open.
    ShownPopup translateSecondParagraph() {
        auto popup = holdForPopup(app_->paragraphs[1]);
        if (!popup) {
            ADD_FAILURE() << "no popup after the hold";
            return {};
        }
        if (!waitForHistory(1)) ADD_FAILURE() << "the translation was not saved";
        return *popup;
    }

    // Types a marker key and waits until the application has seen it, so that every key typed
    // before it has been delivered or swallowed; the key lines before the marker.
    std::vector<std::string> keysSeenBefore(std::size_t from, const std::string& marker) {
        x_->tap(marker);
        const auto seen = app_->output->waitFor("key " + marker, from, 5s);
        EXPECT_TRUE(seen) << "the marker key never reached the application";
        std::vector<std::string> keys;
        const auto lines = app_->output->lines();
        for (std::size_t i = from; i < lines.size() && lines[i].text != "key " + marker; ++i) {
            if (lines[i].text.starts_with("key ")) keys.push_back(lines[i].text.substr(4));
        }
        return keys;
    }

    TestApp* app_ = nullptr;
};

// The first scenario on any of the applications: hold over the second paragraph; the record
// holds exactly that paragraph and the application's name, the popup lies below the paragraph.
void expectHoldTranslatesSecondParagraph(TraluneDesktop& t, const TestApp& app,
                                         const std::string& appName) {
    const auto& paragraph = app.paragraphs[1];
    const auto popup = t.holdForPopup(paragraph);
    ASSERT_TRUE(popup) << "no popup window after the hold";
    // The paragraph Tralune outlined is the one the application drew, and the popup lies below
    // it, overlapping it horizontally.
    EXPECT_NEAR(popup->paragraph.y, paragraph.y, 4);
    EXPECT_NEAR(popup->paragraph.bottom(), paragraph.bottom(), 4);
    const auto& frame = popup->window.geometry;
    EXPECT_GE(frame.y, paragraph.bottom()) << "the popup is not below the paragraph";
    EXPECT_LT(frame.x, paragraph.right());
    EXPECT_GT(frame.right(), paragraph.x);

    const auto record = t.waitForHistory(1);
    ASSERT_TRUE(record) << "no history record";
    EXPECT_EQ(record->value("source", ""), TRALUNE_TEST_PARAGRAPH_2);
    EXPECT_EQ(record->value("app", ""), appName);
    EXPECT_EQ(record->value("target", ""), "fr");
    EXPECT_EQ(record->value("provider", ""), "openai");
    EXPECT_EQ(record->value("translation", ""),
              std::string("[French (fr)] ") + TRALUNE_TEST_PARAGRAPH_2);
    EXPECT_EQ(t.requestsMentioning("The second paragraph").size(), 1u);
    // The finished translation is on screen.
    std::this_thread::sleep_for(300ms);
    t.screenshot("popup");
}

TEST_F(GtkTextView, HoldingControlSuperTranslatesTheParagraphUnderThePointer) {
    expectHoldTranslatesSecondParagraph(*this, *app_, "tralune-test-gtk");
}

TEST_F(GtkTextView, TypingALetterClosesThePopupAndTheLetterReachesTheText) {
    const auto popup = translateSecondParagraph();
    ASSERT_FALSE(HasFailure());
    const auto from = app_->output->size();
    x_->tap("x");
    EXPECT_TRUE(waitForPopupClosed(popup)) << "the popup stayed open";
    EXPECT_TRUE(app_->output->waitFor("key x", from, 3s)) << "the letter did not reach the text";
}

TEST_F(GtkTextView, EscapeClosesThePopupAndDoesNotReachTheText) {
    const auto popup = translateSecondParagraph();
    ASSERT_FALSE(HasFailure());
    const auto from = app_->output->size();
    x_->tap("Escape");
    EXPECT_TRUE(waitForPopupClosed(popup)) << "the popup stayed open";
    EXPECT_EQ(keysSeenBefore(from, "z"), std::vector<std::string>{});
}

TEST_F(GtkTextView, TabSwitchesToTheNextTargetLanguage) {
    const auto popup = translateSecondParagraph();
    ASSERT_FALSE(HasFailure());
    const auto from = app_->output->size();
    x_->tap("Tab");
    const auto second = waitForHistory(2);
    ASSERT_TRUE(second) << "no second translation after Tab";
    EXPECT_EQ(second->value("source", ""), TRALUNE_TEST_PARAGRAPH_2);
    EXPECT_EQ(second->value("target", ""), "de");
    EXPECT_EQ(second->value("translation", ""),
              std::string("[German (de)] ") + TRALUNE_TEST_PARAGRAPH_2);
    const auto requests = requestsMentioning("The second paragraph");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].json().value("instructions", "").find("(de)"), std::string::npos);
    // The popup stayed, and Tab was Tralune's alone.
    EXPECT_FALSE(waitForPopupClosed(popup, 200ms));
    EXPECT_EQ(keysSeenBefore(from, "z"), std::vector<std::string>{});
}

TEST_F(GtkTextView, APasswordEntryIsNeverRead) {
    // The entry sits above the text, between the window's top and the first paragraph.
    const int x = app_->window.x + 60;
    const int y = (app_->window.y + app_->paragraphs[0].y) / 2 - 4;
    const auto from = traluneLog().size();
    x_->movePointer(x, y);
    std::this_thread::sleep_for(100ms);
    hold();
    ASSERT_TRUE(traluneLog().waitFor("translate fired", from, 5s)) << "the hold was not seen";
    // Whatever Tralune does with the entry, it has had its time to do it.
    std::this_thread::sleep_for(1500ms);
    screenshot("password");
    EXPECT_FALSE(traluneLog().waitFor("popup shown: ", from, 0ms));
    EXPECT_TRUE(history().empty());
    EXPECT_TRUE(requestsMentioning("hunter2").empty());
    for (const auto& line : traluneLog().lines()) {
        EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
    }
}

class QtTextEdit : public TraluneDesktop {
protected:
    void SetUp() override {
        TraluneDesktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app_ = &startApp(TRALUNE_TEST_QT);
        ASSERT_EQ(app_->paragraphs.size(), 3u) << "the Qt application did not report its text";
    }
    TestApp* app_ = nullptr;
};

TEST_F(QtTextEdit, HoldingControlSuperTranslatesTheParagraphUnderThePointer) {
    expectHoldTranslatesSecondParagraph(*this, *app_, "tralune-test-qt");
}

}  // namespace
}  // namespace tralune::e2e
