#include <gtest/gtest.h>

#include "core/capture/Permissions.h"
#include "core/capture/ScreenCapture.h"
#include "core/runtime/VirtualMainQueue.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimScreens.h"

namespace tralune {
namespace {

using sim::SimImageEncoder;

constexpr long kOwnProcess = 4242;

class ScreenCaptureTest : public ::testing::Test {
protected:
    sim::SimScreenRecordingPermission permission{true};
    sim::SimScreenCaptureFramework framework{
        {{77, "Finder"}, {kOwnProcess, "Tralune"}, {91, "Mail"}}};
    SimImageEncoder encoder;
    ScreenCapture capture{permission, framework, encoder, kOwnProcess};
    Screen main{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 2, 1u};
};

TEST_F(ScreenCaptureTest, CapturesAtTheFinalSizeWithoutItsOwnWindows) {
    const auto result = capture.captureNow(Rect(100, 100, 1200, 300), main);
    ASSERT_TRUE(std::holds_alternative<ScreenCapture::Output>(result));
    const auto& output = std::get<ScreenCapture::Output>(result);

    const auto configuration = framework.lastConfiguration();
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->sourceRect, Rect(100, 500, 1200, 300));
    EXPECT_EQ(configuration->outputSize, (PixelSize{1600, 400}));
    EXPECT_FALSE(configuration->showsCursor);
    EXPECT_FALSE(configuration->capturesAudio);
    const auto filter = framework.lastFilter();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->displayId, 1u);
    ASSERT_EQ(filter->excludedApplications.size(), 1u);
    EXPECT_EQ(filter->excludedApplications[0].processId, kOwnProcess);

    const auto jpeg = SimImageEncoder::read(output.jpeg);
    const auto thumbnail = SimImageEncoder::read(output.thumbnail);
    ASSERT_TRUE(jpeg && thumbnail);
    EXPECT_EQ(jpeg->size, (PixelSize{1600, 400}));
    EXPECT_EQ(jpeg->qualityPercent, 85);
    EXPECT_EQ(thumbnail->size, (PixelSize{480, 120}));
    EXPECT_EQ(thumbnail->qualityPercent, 70);
}

TEST_F(ScreenCaptureTest, CapturesOnASecondaryScreenAboveTheMainOne) {
    const Screen above{Rect(-200, 900, 1920, 1080), Rect(-200, 900, 1920, 1050), 1, 2u};
    framework.setContent({{{1, {2880, 1800}}, {2, {1920, 1080}}}, {}});
    const auto result = capture.captureNow(Rect(0, 1700, 700, 300), above);
    ASSERT_TRUE(std::holds_alternative<ScreenCapture::Output>(result));
    EXPECT_EQ(framework.lastFilter()->displayId, 2u);
    EXPECT_EQ(framework.lastConfiguration()->sourceRect, Rect(200, -20, 700, 300));
    EXPECT_EQ(framework.lastConfiguration()->outputSize, (PixelSize{700, 300}));
}

TEST_F(ScreenCaptureTest, EachFailureGivesItsErrorAndNoImages) {
    const Rect area(10, 10, 300, 200);
    permission.setGranted(false);
    EXPECT_EQ(std::get<ScreenCaptureError>(capture.captureNow(area, main)),
              ScreenCaptureError::permissionDenied());
    EXPECT_EQ(framework.listingCount(), 0) << "the framework is not touched without permission";
    permission.setGranted(true);

    framework.setRefusesListing(true);
    EXPECT_EQ(std::get<ScreenCaptureError>(capture.captureNow(area, main)),
              ScreenCaptureError::needsRelaunch());
    framework.setRefusesListing(false);

    const auto notFound = ScreenCaptureError::failed("Couldn’t find this screen");
    Screen unknown = main;
    unknown.displayNumber = 9;
    EXPECT_EQ(std::get<ScreenCaptureError>(capture.captureNow(area, unknown)), notFound);
    unknown.displayNumber.reset();
    EXPECT_EQ(std::get<ScreenCaptureError>(capture.captureNow(area, unknown)), notFound);
    EXPECT_EQ(framework.captureCount(), 0);

    framework.setCaptureError("The display is asleep.");
    EXPECT_EQ(std::get<ScreenCaptureError>(capture.captureNow(area, main)),
              ScreenCaptureError::failed("The display is asleep."));
    framework.setCaptureError(std::nullopt);

    encoder.setFails(true);
    EXPECT_EQ(std::get<ScreenCaptureError>(capture.captureNow(area, main)),
              ScreenCaptureError::failed("Couldn’t encode the screenshot"));
}

TEST_F(ScreenCaptureTest, RunsOffTheMainQueueAndAnswersOnIt) {
    VirtualMainQueue mainQueue;
    InlineSerialQueue queue;
    std::optional<ScreenCapture::Result> result;
    capture.capture(Rect(0, 0, 300, 200), main, queue, mainQueue,
                    [&](ScreenCapture::Result r) { result = std::move(r); });
    EXPECT_FALSE(result);
    mainQueue.runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_EQ(SimImageEncoder::read(std::get<ScreenCapture::Output>(*result).jpeg)->size,
              (PixelSize{600, 400}));
}

TEST_F(ScreenCaptureTest, ConfirmAccessTakesOnePixelAndSwallowsEveryError) {
    VirtualMainQueue mainQueue;
    InlineSerialQueue queue;
    int done = 0;
    capture.confirmAccess(queue, mainQueue, [&] { ++done; });
    mainQueue.runUntilIdle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(framework.lastConfiguration()->sourceRect, Rect(0, 0, 1, 1));
    EXPECT_EQ(framework.lastConfiguration()->outputSize, (PixelSize{1, 1}));
    EXPECT_TRUE(framework.lastFilter()->excludedApplications.empty());

    permission.setGranted(false);
    framework.setRefusesListing(true);
    capture.confirmAccessNow();
    framework.setRefusesListing(false);
    framework.setContent({});
    capture.confirmAccessNow();
    framework.setContent({{{1, {10, 10}}}, {}});
    framework.setCaptureError("refused");
    capture.confirmAccess(queue, mainQueue, [&] { ++done; });
    mainQueue.runUntilIdle();
    EXPECT_EQ(done, 2);
}

TEST(Permissions, RequestFallsBackToTheSettingsPage) {
    struct Case {
        bool grantsOnRequest;
        bool hasSettingsPage;
        int opened;
    };
    for (const auto& c : {Case{true, true, 0}, Case{false, true, 1}, Case{false, false, 0}}) {
        sim::SimScreenRecordingPermission permission(false);
        permission.setGrantsOnRequest(c.grantsOnRequest);
        permission.setHasSettingsPage(c.hasSettingsPage);
        Permissions::requestScreenRecording(permission);
        EXPECT_EQ(permission.requestCount(), 1);
        EXPECT_EQ(permission.settingsPageOpenCount(), c.opened);
        EXPECT_EQ(permission.isGranted(), c.grantsOnRequest);
    }
}

TEST(SimScreens, AnswersWhichScreenHoldsAPoint) {
    const Screen main{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 2, 1u};
    const Screen right{Rect(1440, 0, 1920, 1080), Rect(1440, 0, 1920, 1080), 1, 2u};
    sim::SimScreens screens({main, right});
    EXPECT_EQ(screens.containing({1500, 10}), right);
    EXPECT_EQ(screens.containing({-10, -10}), main);
}

}  // namespace
}  // namespace tralune
