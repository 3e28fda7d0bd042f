// The session controller's answer to a key while the popup is open: the input monitor's
// keyboard tap holds every key event of the session until it comes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "core/input/KeyCodes.h"
#include "core/persistence/HistoryStore.h"
#include "core/persistence/Preferences.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/VirtualMainQueue.h"
#include "core/session/TraluneController.h"
#include "platform/sim/MemoryDefaults.h"
#include "platform/sim/MemoryPasteboard.h"
#include "platform/sim/SimPanels.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimulatedInput.h"
#include "platform/sim/desktop/SimDesktop.h"

namespace tralune {
namespace {

struct OpenPopup {
    OpenPopup() {
        auto& prefs = Preferences::install(
            std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()));
        prefs.targetCodes = StringList{"ja"};
        prefs.historyEnabled = false;
        history =
            std::make_unique<HistoryStore>(folder, main, std::make_unique<InlineSerialQueue>());
        TraluneController::Environment env{
            .main = main,
            .preferences = prefs,
            .eventTaps = input,
            .screens = screens,
            .panels = panels,
            .screenRecording = permission,
            .textCapture = textCapture,
            .screenCapture = screenCapture,
            .windowList = desktop.windowList(),
            .runningApplications = desktop.runningApplications(),
            .pasteboard = pasteboard,
            .history = *history,
            .clock = main.clock(),
            .stream =
                [this](TranslationInput, const Language&, Provider, std::string) {
                    auto [stream, writer] = makeStream<TranslationEvent, TranslationError>(main);
                    writers.push_back(writer);
                    return std::move(stream);
                },
            .captureQueue = std::make_unique<InlineSerialQueue>(),
        };
        controller = std::make_unique<TraluneController>(std::move(env));
        const Rect paragraph(200, 500, 400, 40);
        controller->demoParagraph = [paragraph] {
            return std::optional<CapturedText>(
                CapturedText{"The quick brown fox jumps over the lazy dog.", paragraph, {}});
        };
        input.setPointer(Point{210, 510});
        controller->translateRequested(Point{210, 510});
        main.runUntilIdle();
    }
    ~OpenPopup() {
        controller.reset();
        history.reset();
        std::filesystem::remove_all(folder);
    }

    VirtualMainQueue main;
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("tralune-bench-session-" + std::to_string(::getpid()));
    sim::SimulatedInput input{main.clock()};
    sim::SimScreens screens;
    sim::SimPanels panels{main};
    sim::SimScreenRecordingPermission permission{true};
    sim::SimDesktop desktop;
    TextCapture textCapture{desktop.ports()};
    sim::SimScreenCaptureFramework framework;
    sim::SimImageEncoder encoder;
    ScreenCapture screenCapture{permission, framework, encoder, 1};
    sim::MemoryPasteboard pasteboard;
    std::vector<StreamWriter<TranslationEvent, TranslationError>> writers;
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<TraluneController> controller;
};

// A ⌘-key far from the popup: not consumed, the popup stays.
void BM_CommandKeyFarAway(benchmark::State& state) {
    OpenPopup open;
    open.input.setPointer(Point{1400, 20});
    for (auto _ : state) {
        benchmark::DoNotOptimize(open.controller->keyPressed({keys::c, true}));
    }
}
BENCHMARK(BM_CommandKeyFarAway);

// Tab near the popup with a single target: consumed, nothing to switch to.
void BM_TabNearThePopup(benchmark::State& state) {
    OpenPopup open;
    for (auto _ : state) {
        benchmark::DoNotOptimize(open.controller->keyPressed({keys::tab, false}));
    }
}
BENCHMARK(BM_TabNearThePopup);

}  // namespace
}  // namespace tralune
