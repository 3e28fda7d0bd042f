#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/capture/CaptureResult.h"
#include "core/capture/RegionSelector.h"
#include "core/capture/ScreenCapture.h"
#include "core/capture/TextCapture.h"
#include "core/input/InputMonitor.h"
#include "core/persistence/HistoryRecord.h"
#include "core/persistence/HistoryStore.h"
#include "core/persistence/Preferences.h"
#include "core/persistence/PreferencesInputSettings.h"
#include "core/platform/Clock.h"
#include "core/platform/EventTaps.h"
#include "core/platform/LanguageRecognizer.h"
#include "core/platform/PanelSurface.h"
#include "core/platform/Pasteboard.h"
#include "core/platform/RunningApplications.h"
#include "core/platform/ScreenRecordingPermission.h"
#include "core/platform/Screens.h"
#include "core/platform/WindowList.h"
#include "core/presentation/HighlightOverlay.h"
#include "core/presentation/PopupPanelController.h"
#include "core/runtime/Lifetime.h"
#include "core/runtime/Log.h"
#include "core/runtime/MainQueue.h"
#include "core/runtime/SerialQueue.h"
#include "core/runtime/Task.h"
#include "core/session/Session.h"
#include "core/translation/Translator.h"

namespace tralune {

// Turns a gesture at a point into a translation shown in the popup, and steers the popup while
// it is open. One per process; everything runs on the main thread except the text capture,
// which runs on the capture queue.
class TraluneController final : public InputMonitorDelegate {
public:
    static constexpr const char* kDidTranslate = "TraluneDidTranslate";

    // Text longer than this (user-perceived characters) is cut before translating.
    static constexpr std::size_t kMaxSourceCharacters = 4000;
    static constexpr Duration kStreamThrottle = std::chrono::milliseconds(50);
    static constexpr Duration kHoldRecapture = std::chrono::milliseconds(200);
    static constexpr Duration kLeaveDelay = std::chrono::milliseconds(400);
    static constexpr double kKeepZoneMargin = 72;
    static constexpr double kNearZoneMargin = 40;
    static constexpr Duration kCopiedFlag = std::chrono::milliseconds(1200);
    static constexpr Duration kPermissionPoll = std::chrono::seconds(1);
    static constexpr std::size_t kRecentCount = 5;

    using StreamFunction = std::function<Translator::EventStream(
        TranslationInput input, const Language& target, Provider provider, std::string model)>;

    // The desktop and services the controller works with; all must outlive it.
    struct Environment {
        MainQueue& main;
        Preferences& preferences;
        EventTaps& eventTaps;  // the input monitor's taps and the current pointer location
        Screens& screens;
        PanelFactory& panels;
        ScreenRecordingPermission& screenRecording;
        TextCapture& textCapture;
        ScreenCapture& screenCapture;
        WindowList& windowList;
        RunningApplications& runningApplications;
        Pasteboard& pasteboard;
        HistoryStore& history;
        Clock& clock;  // the dates of history records
        // Opens a translation stream; Translator::shared() when empty.
        StreamFunction stream = {};
        // Runs the text and screen captures; a "tralune.capture" worker thread when null.
        std::unique_ptr<SerialQueue> captureQueue = nullptr;
        // The recogniser language detection uses; the built-in one when null.
        const LanguageRecognizer* recognizer = nullptr;
        // The locale whose language names the notices use ("en", "de-DE").
        std::string interfaceLocale = "en";
    };

    explicit TraluneController(Environment environment);
    ~TraluneController() override;
    TraluneController(const TraluneController&) = delete;
    TraluneController& operator=(const TraluneController&) = delete;

    // ---- Input-monitor delegate
    void translateRequested(Point at) override;
    void holdStarted(Point at) override;
    void holdMoved(Point to) override;
    void holdEnded() override;
    void screenshotRequested(Point at) override;
    void pointerMoved(Point to) override;
    bool keyPressed(const KeyPress& key) override;
    void mouseDown(Point at) override;

    // Closes the popup and ends the session; every close goes through here.
    void dismissPopup(const char* reason);

    // The region selector's confirm and cancel actions (Return and Escape lead here too).
    void confirmRegion();
    void cancelRegion();
    // Opens an image session for a captured area.
    void presentImage(const ScreenCapture::Output& output, const Rect& anchor);
    // True while a system permission prompt is on screen.
    bool systemPromptShowing() const;

    // ---- Owned parts
    Preferences& preferences() const { return preferences_; }
    InputMonitor& monitor() { return *monitor_; }
    PopupPanelController& popup() { return *popup_; }
    HighlightOverlay& highlight() { return *highlight_; }
    RegionSelector& region() { return *region_; }

    std::function<void()> openSettings = [] {};
    std::function<void()> requestScreenRecording = [] {};
    std::function<std::optional<CapturedText>()> demoParagraph = [] {
        return std::optional<CapturedText>();
    };

    // The five newest recorded translations, newest first.
    const std::vector<HistoryRecord>& recent() const { return recent_; }
    // Observers of changes of `recent` (the status item's menu).
    [[nodiscard]] Connection observeRecent(std::function<void()> observer) {
        return recentChanged_.connect(std::move(observer));
    }

    // ---- State, for diagnostics and tests
    std::int64_t generation() const { return generation_; }
    bool holding() const { return holding_; }
    bool hasSession() const { return session_.has_value(); }
    const Session* session() const { return session_ ? &*session_ : nullptr; }
    bool isTranslating() const { return translationTask_ && !translationTask_->task.isCancelled(); }
    bool leaveCountdownRunning() const { return leaveWork_.isActive(); }
    bool permissionPollRunning() const { return permissionPoll_.isActive(); }

    // Placeholder lines while waiting for a text of this many characters (none: an image).
    int estimatedLines(const std::optional<std::string>& text, double width) const;
    // The popup's badge for a detected language tag ("zh-Hans" gives "ZH").
    static std::optional<std::string> sourceBadge(const std::optional<LanguageTag>& detected);

private:
    enum class Purpose { hold, press, screenshot };
    void logShown(const Rect& paragraph) const;
    void updateClaimedKeys();
    // "x,y wxh", rounded, for the log.
    static std::string rectText(const Rect& r);

    // The one running translation: its cancellation and the stream it reads.
    struct TranslationJob {
        Task task;
        Translator::EventStream stream;
        std::string accumulated;
        std::optional<MonoTime> lastUpdate;
    };

    // Values of the session a record is made from, taken when recording starts.
    struct RecordSource {
        std::uint64_t sessionId = 0;
        std::string sourceText;
        std::optional<std::string> appName;
        std::optional<LanguageTag> sourceLanguage;
        std::optional<std::string> thumbnailName;
        std::optional<Bytes> thumbnail;  // to be written first
    };

    // ---- Text sessions
    void capture(Point point, Purpose purpose);
    void handle(const CaptureResult& result, Point point, Purpose purpose, std::int64_t generation);
    void present(const CapturedText& captured, Point pointer);
    PopupModel& prepareModel();
    void showNotice(const std::string& message);
    std::optional<LanguageTag> detect(std::string_view text) const;
    std::string languageName(const Language& language) const;

    // ---- The translation task
    void translate(const Language& language, bool force);
    void startStream(const std::shared_ptr<TranslationJob>& job, TranslationInput input,
                     const Language& language, Provider provider, const std::string& modelName);
    void onStreamEvent(TranslationJob& job, const TranslationEvent& event);
    void onStreamEnd(const std::string& accumulated, std::optional<TranslationError> error,
                     const Language& language, Provider provider, const std::string& modelName);
    void cancelTranslation();
    void record(const std::string& translation, const Language& target, Provider provider,
                const std::string& modelName, std::function<void()> done);
    void appendRecord(RecordSource source, const std::string& translation, const Language& target,
                      Provider provider, const std::string& modelName, std::function<void()> done);

    // ---- Screenshots and pointer tracking
    bool insideOwnWindow(Point point) const;
    void beginRegion(Point point, std::optional<Rect> fitting);
    void pollScreenRecordingPermission();
    Rect keepZone() const;
    void pointerLeft();
    bool regionOnScreen() const { return region_->panel() != nullptr; }
    Point mouseLocation() const { return eventTaps_.pointerLocation(); }

    // ---- Popup commands
    void cycleLanguage();
    void copyTranslation();
    bool pointerNear() const;

    MainQueue& main_;
    EventTaps& eventTaps_;
    Screens& screens_;
    ScreenRecordingPermission& screenRecording_;
    TextCapture& textCapture_;
    ScreenCapture& screenCapture_;
    WindowList& windowList_;
    RunningApplications& runningApplications_;
    Pasteboard& pasteboard_;
    HistoryStore& history_;
    Clock& clock_;
    StreamFunction stream_;
    const LanguageRecognizer* recognizer_;
    std::string interfaceLocale_;
    PreferencesInputSettings inputSettings_;
    Logger log_{"popup"};

    // In the order the session's road needs them.
    Preferences& preferences_;
    std::unique_ptr<InputMonitor> monitor_;
    std::unique_ptr<PopupPanelController> popup_;
    std::unique_ptr<HighlightOverlay> highlight_;
    std::unique_ptr<RegionSelector> region_;
    std::unique_ptr<SerialQueue> captureQueue_;
    std::vector<HistoryRecord> recent_;
    std::int64_t generation_ = 0;
    bool holding_ = false;
    ScopedTimer moveWork_;
    ScopedTimer leaveWork_;
    std::optional<Session> session_;
    std::shared_ptr<TranslationJob> translationTask_;
    ScopedTimer permissionPoll_;

    // Each region selection gets its own number, so a late capture result cannot act on a
    // newer selection.
    std::uint64_t regionIdentity_ = 0;
    std::uint64_t nextSessionId_ = 0;
    ScopedTimer copiedReset_;
    Signal<> recentChanged_;
    Lifetime lifetime_;
};

}  // namespace tralune
