#include <benchmark/benchmark.h>

#include <memory>

#include "AtspiDesktop.h"
#include "core/capture/TextCapture.h"
#include "core/platform/Sleeper.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/ProcRunningApplications.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11WindowList.h"

// A whole capture through AT-SPI on a private accessible desktop: the GTK and the Qt test
// application, the pointer over their second paragraph. Reports the calls into libatspi that
// one capture makes.
namespace tralune::linux_desktop {
namespace {

using namespace std::chrono_literals;

struct Desktop {
    testing::AtspiDesktop desktop;
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11WindowList> windows;
    std::unique_ptr<AtspiAccessibility> ax;
    ProcRunningApplications applications;
    ThreadSleeper sleeper;
    std::unique_ptr<TextCapture> capture;
    testing::AtspiDesktop::App* gtk = nullptr;
    testing::AtspiDesktop::App* qt = nullptr;
    std::string failure;

    Desktop() {
        if (!desktop.ready()) {
            failure = desktop.skipReason();
            return;
        }
        connection = std::make_unique<X11Connection>(desktop.display());
        windows = std::make_unique<X11WindowList>(*connection);
        ax = std::make_unique<AtspiAccessibility>(*windows, x11RootOrigin(*connection));
        capture =
            std::make_unique<TextCapture>(TextCapture::Ports{*ax, *windows, applications, sleeper});
        // Side by side, so that each is on top where it is measured.
        gtk = desktop.start("tralune-test-gtk", 0, 0);
        qt = desktop.start("tralune-test-qt", 520, 0);
        for (auto* app : {gtk, qt}) {
            if (!app || app->paragraphs.size() < 2 ||
                !testing::AtspiDesktop::waitFor(
                    [&] { return ax->applicationElement(app->child.pid) != nullptr; }, 10s))
                failure = "a test application did not start or did not reach the bus";
        }
    }

    static Desktop& shared() {
        static Desktop d;
        return d;
    }
};

void captureParagraph(benchmark::State& state, bool qt) {
    auto& d = Desktop::shared();
    if (!d.failure.empty()) {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    const Rect paragraph = (qt ? d.qt : d.gtk)->paragraphs[1];
    const double screenHeight = 768;
    const Point at{paragraph.minX() + 20,
                   screenHeight - (paragraph.minY() + paragraph.height() / 2)};
    const TextCapture::Context context{screenHeight, {}};
    std::uint64_t calls = 0;
    for (auto _ : state) {
        const auto before = d.ax->callCount();
        auto result = d.capture->capture(at, context);
        calls += d.ax->callCount() - before;
        if (!result.isText()) {
            state.SkipWithError("no text captured");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["atspi_calls"] =
        benchmark::Counter(double(calls), benchmark::Counter::kAvgIterations);
}

void BM_AtspiCaptureGtk(benchmark::State& state) {
    captureParagraph(state, false);
}
void BM_AtspiCaptureQt(benchmark::State& state) {
    captureParagraph(state, true);
}

BENCHMARK(BM_AtspiCaptureGtk)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AtspiCaptureQt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tralune::linux_desktop
