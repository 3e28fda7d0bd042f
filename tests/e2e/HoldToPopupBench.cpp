// The time from the hold firing to the popup being on screen, on the GTK application under the
// virtual display, and the accessibility calls one capture makes. Disabled in the test run
// (it measures, it does not check); bench/hold-to-popup.sh runs it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "TraluneDesktop.h"

namespace tralune::e2e {
namespace {

using namespace std::chrono_literals;

double milliseconds(SteadyTime from, SteadyTime to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return T{};
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

class HoldToPopup : public TraluneDesktop {};

TEST_F(HoldToPopup, DISABLED_Measure) {
    const char* rounds = std::getenv("TRALUNE_BENCH_ROUNDS");
    const int count = rounds ? std::max(1, std::atoi(rounds)) : 20;
    auto& app = startApp(TRALUNE_TEST_GTK);
    ASSERT_EQ(app.paragraphs.size(), 3u);
    const auto& paragraph = app.paragraphs[1];

    std::vector<double> toShown;
    std::vector<long> calls;
    int missed = 0;
    for (int round = 0; round < count; ++round) {
        const auto from = traluneLog().size();
        pointAt(paragraph);
        x_->keyDown("Control_L");
        x_->keyDown("Super_L");
        const auto fired = traluneLog().waitFor("translate fired", from, 2s);
        x_->keyUp("Super_L");
        x_->keyUp("Control_L");
        // Lines are stamped as they arrive; the window is mapped within a millisecond of it.
        const auto capture = traluneLog().waitFor("capture: ", from, 20s);
        ASSERT_TRUE(fired) << "round " << round << ": the hold was not seen";
        const auto shown = capture && capture->text.ends_with("capture: text")
                               ? traluneLog().waitFor("popup shown: ", from, 2s)
                               : std::nullopt;
        if (!shown) {
            // Counted, not fatal: the figures say how often a capture finds nothing.
            ++missed;
            std::printf("hold-to-popup: round %d: no popup (%s)\n", round,
                        capture ? capture->text.c_str() : "no capture within 20 s");
            continue;
        }
        toShown.push_back(milliseconds(fired->at, shown->at));
        std::printf("hold-to-popup: round %d: %.1f ms\n", round, toShown.back());
        const auto popup = waitForPopup(from, 2s);
        x_->tap("Escape");
        if (popup) {
            ASSERT_TRUE(waitForPopupClosed(*popup));
        }
    }
    // "hit test; AT-SPI calls so far: N" opens each capture: consecutive differences.
    std::vector<long> totals;
    for (const auto& line : traluneLog().lines()) {
        const auto at = line.text.find("AT-SPI calls so far: ");
        if (at != std::string::npos) totals.push_back(std::atol(line.text.c_str() + at + 21));
    }
    for (std::size_t i = 1; i < totals.size(); ++i) calls.push_back(totals[i] - totals[i - 1]);

    std::printf("hold-to-popup: rounds %d, without a popup %d\n", count, missed);
    ASSERT_FALSE(toShown.empty());
    std::printf("hold-to-popup: hold fired -> popup shown: median %.1f ms (min %.1f, max %.1f)\n",
                median(toShown), *std::min_element(toShown.begin(), toShown.end()),
                *std::max_element(toShown.begin(), toShown.end()));
    if (calls.empty()) {
        std::printf("hold-to-popup: AT-SPI calls per capture: not logged\n");
    } else {
        std::printf("hold-to-popup: AT-SPI calls per capture: median %ld (min %ld, max %ld)\n",
                    median(calls), *std::min_element(calls.begin(), calls.end()),
                    *std::max_element(calls.begin(), calls.end()));
    }
    RecordProperty("medianMs", std::to_string(median(toShown)));
}

}  // namespace
}  // namespace tralune::e2e
