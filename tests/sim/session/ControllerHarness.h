// A session controller on virtual time over the simulated desktop, panels, pointer and stores,
// with a translator whose streams the test writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/input/KeyCodes.h"
#include "core/persistence/HistoryStore.h"
#include "core/persistence/Preferences.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/Log.h"
#include "core/runtime/NotificationCenter.h"
#include "core/runtime/VirtualMainQueue.h"
#include "core/session/TraluneController.h"
#include "platform/sim/MemoryDefaults.h"
#include "platform/sim/MemoryPasteboard.h"
#include "platform/sim/SimPanels.h"
#include "platform/sim/SimScreenCapture.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimulatedInput.h"
#include "platform/sim/desktop/SimDesktop.h"

namespace tralune::testing {

// Text views of an editor at top-left (110, 70), 8 × 20 points a character; one paragraph per
// line. Line 0 is English, 1 French, 2 English again; an image and a French note sit lower down.
inline nlohmann::json sessionDesktop() {
    return nlohmann::json::parse(R"({
      "applications": [
        {"pid": 10, "bundleID": "com.example.editor", "name": "Editor", "elements": [
          {"id": "win", "role": "AXWindow", "frame": [100, 60, 900, 700], "children": [
            {"id": "doc", "role": "AXTextArea", "frame": [110, 70, 880, 300],
             "text": {"charWidth": 8, "lineHeight": 20, "columns": 100, "lines": [
               "The quick brown fox jumps over the lazy dog.",
               "Bonjour le monde, ceci est un paragraphe.",
               "Another paragraph of plain English words."]}},
            {"id": "picture", "role": "AXImage", "frame": [110, 420, 300, 200]},
            {"id": "note", "role": "AXTextArea", "frame": [110, 660, 600, 40],
             "text": {"charWidth": 8, "lineHeight": 20, "columns": 70, "lines": [
               "Bonjour le monde, ceci est une note."]}}
          ]}
        ]},
        {"pid": 1, "bundleID": "app.tralune.Tralune", "name": "Tralune"}
      ],
      "windows": [
        {"owner": 1, "layer": 0, "bounds": [1100, 100, 300, 300]},
        {"owner": 10, "layer": 0, "bounds": [100, 60, 900, 700], "element": "win"}
      ]
    })");
}

// Tells French ("Bonjour", " le ") and German ("Hallo") from English; nothing for digits only.
class FakeRecognizer final : public LanguageRecognizer {
public:
    std::vector<LanguageHypothesis> languageHypotheses(std::string_view text,
                                                       std::size_t) const override {
        if (text.find_first_not_of("0123456789 ") == std::string_view::npos) return {};
        if (text.find("Bonjour") != std::string_view::npos ||
            text.find(" le ") != std::string_view::npos)
            return {{"fr", 0.9}};
        if (text.find("Hallo") != std::string_view::npos) return {{"de", 0.9}};
        return {{"en", 0.9}};
    }
};

// Streams the test feeds by hand: every request is kept with its writer.
struct FakeTranslator {
    struct Request {
        TranslationInput input;
        Language target;
        Provider provider;
        std::string model;
        StreamWriter<TranslationEvent, TranslationError> writer;
    };

    explicit FakeTranslator(MainQueue& main) : main(main) {}

    TraluneController::StreamFunction function() {
        return [this](TranslationInput input, const Language& target, Provider provider,
                      std::string model) {
            auto [stream, writer] = makeStream<TranslationEvent, TranslationError>(main);
            requests.push_back({std::move(input), target, provider, std::move(model), writer});
            return std::move(stream);
        };
    }
    Request& last() { return requests.back(); }
    void delta(const std::string& piece) { last().writer.yield(TranslationEvent::delta(piece)); }
    void finish(std::optional<TranslationError> error = std::nullopt) {
        last().writer.finish(error);
    }

    MainQueue& main;
    std::vector<Request> requests;
};

// The history's executor: runs work at once, or keeps it while the test holds it.
class HeldSerialQueue final : public SerialQueue {
public:
    void async(std::function<void()> work) override {
        if (holding) {
            held_.push_back(std::move(work));
        } else {
            work();
        }
    }
    const std::string& label() const override { return label_; }
    void release() {
        holding = false;
        while (!held_.empty()) {
            auto work = std::move(held_.front());
            held_.erase(held_.begin());
            work();
        }
    }
    bool holding = false;

private:
    std::vector<std::function<void()>> held_;
    std::string label_ = "held";
};

// Collects the "popup" log lines.
class PopupLog final : public LogSink {
public:
    void write(const LogRecord& record) override {
        if (record.category == "popup") lines.emplace_back(record.message);
    }
    std::vector<std::string> lines;
};

class ControllerHarness : public ::testing::Test {
protected:
    ControllerHarness() {
        folder = std::filesystem::temp_directory_path() /
                 ("tralune-session-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        prefs = &Preferences::install(
            std::make_shared<UserDefaults>(std::make_unique<sim::MemoryDefaults>()));
        prefs->targetCodes = StringList{"en", "ja"};
        prefs->historyEnabled = true;
        prefs->screenshotShortcut =
            Shortcut::hold(Shortcut::Modifiers::option | Shortcut::Modifiers::command);
        logging::addSink(log);
        logging::setMinimumLevel(LogLevel::debug);
        didTranslate = NotificationCenter::defaultCenter().observe(
            TraluneController::kDidTranslate, [this](const Notification&) { ++notifications; });
    }
    ~ControllerHarness() override {
        controller.reset();
        history.reset();
        logging::removeSink(log);
        std::filesystem::remove_all(folder);
    }

    // Made on first use, so that a test can arrange the stores first.
    TraluneController& make() {
        controller = std::make_unique<TraluneController>(environment());
        main.runUntilIdle();
        return *controller;
    }

    // The controller's environment over the harness's desktop, with a fresh history store.
    TraluneController::Environment environment() {
        auto executor = std::make_unique<HeldSerialQueue>();
        historyQueue = executor.get();
        history = std::make_unique<HistoryStore>(folder, main, std::move(executor));
        return TraluneController::Environment{
            .main = main,
            .preferences = *prefs,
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
            .stream = streamFunction ? streamFunction : translator.function(),
            .captureQueue = std::make_unique<InlineSerialQueue>("tralune.capture"),
            .recognizer = &recognizer,
            .interfaceLocale = "en",
        };
    }

    // A point on a paragraph (line 0, 1 or 2 of the text view), bottom-left origin.
    Point onParagraph(int line, int column = 3) const {
        return desktop.toBottomLeft(Point{110 + 8.0 * column + 4, 70 + 20.0 * line + 10});
    }
    // A paragraph far below the others, clear of a popup placed under them.
    Point onNote(int column = 3) const {
        return desktop.toBottomLeft(Point{110 + 8.0 * column + 4, 670});
    }
    Point onPicture() const { return desktop.toBottomLeft(desktop.centerOf("picture")); }
    Point onOwnWindow() const { return desktop.toBottomLeft(Point{1200, 200}); }
    Point farAway() const { return Point{1400, 20}; }

    // Holds over a point until the capture is handled.
    void hold(Point at) {
        input.setPointer(at);
        controller->holdStarted(at);
        main.runUntilIdle();
    }
    void press(Point at) {
        input.setPointer(at);
        controller->translateRequested(at);
        main.runUntilIdle();
    }
    // Streams pieces one by one, `gap` apart, then ends the stream.
    void stream(const std::vector<std::string>& pieces, Duration gap = milliseconds(100)) {
        for (const auto& piece : pieces) {
            translator.delta(piece);
            main.advance(gap);
        }
        translator.finish();
        main.runUntilIdle();
    }
    std::vector<HistoryRecord> stored() {
        std::vector<HistoryRecord> records;
        history->readRecords([&](std::vector<HistoryRecord> r) { records = std::move(r); });
        main.runUntilIdle();
        return records;
    }
    PopupModel& model() { return controller->popup().model(); }
    void moveTo(Point to) {
        input.setPointer(to);
        controller->pointerMoved(to);
        main.runUntilIdle();
    }

    VirtualMainQueue main;
    std::filesystem::path folder;
    Preferences* prefs = nullptr;
    sim::SimulatedInput input{main.clock()};
    sim::SimScreens screens;
    sim::SimPanels panels{main};
    sim::SimScreenRecordingPermission permission{true};
    sim::SimDesktop desktop{sessionDesktop()};
    TextCapture textCapture{desktop.ports()};
    sim::SimScreenCaptureFramework framework;
    sim::SimImageEncoder encoder;
    ScreenCapture screenCapture{permission, framework, encoder, 1};
    sim::MemoryPasteboard pasteboard;
    FakeRecognizer recognizer;
    FakeTranslator translator{main};
    TraluneController::StreamFunction streamFunction;  // instead of the fake one when set
    std::shared_ptr<PopupLog> log = std::make_shared<PopupLog>();
    int notifications = 0;
    ScopedConnection didTranslate;
    std::unique_ptr<HistoryStore> history;
    HeldSerialQueue* historyQueue = nullptr;
    std::unique_ptr<TraluneController> controller;
};

}  // namespace tralune::testing
