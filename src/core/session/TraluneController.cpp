// Construction, the capture of what lies under the pointer, text sessions and dismissal.
#include "core/session/TraluneController.h"

#include <algorithm>
#include <cmath>

#include "core/runtime/AppRelauncher.h"
#include "core/runtime/TextUtil.h"
#include "core/runtime/Texts.h"
#include "core/translation/LanguageDetector.h"

namespace tralune {

namespace {

std::unique_ptr<SerialQueue> ownCaptureQueue(std::unique_ptr<SerialQueue> given) {
    if (given) return given;
    return std::make_unique<ThreadSerialQueue>("tralune.capture");
}

TraluneController::StreamFunction defaultStream(TraluneController::StreamFunction given) {
    if (given) return given;
    return [](TranslationInput input, const Language& target, Provider provider,
              std::string model) {
        return Translator::shared().stream(std::move(input), target, provider, std::move(model));
    };
}

}  // namespace

TraluneController::TraluneController(Environment environment)
    : main_(environment.main),
      eventTaps_(environment.eventTaps),
      screens_(environment.screens),
      screenRecording_(environment.screenRecording),
      textCapture_(environment.textCapture),
      screenCapture_(environment.screenCapture),
      windowList_(environment.windowList),
      runningApplications_(environment.runningApplications),
      pasteboard_(environment.pasteboard),
      history_(environment.history),
      clock_(environment.clock),
      stream_(defaultStream(std::move(environment.stream))),
      recognizer_(environment.recognizer),
      interfaceLocale_(std::move(environment.interfaceLocale)),
      preferences_(environment.preferences),
      monitor_(
          std::make_unique<InputMonitor>(environment.eventTaps, environment.main, inputSettings_)),
      popup_(std::make_unique<PopupPanelController>(environment.screens, environment.panels)),
      highlight_(std::make_unique<HighlightOverlay>(environment.panels)),
      region_(std::make_unique<RegionSelector>(environment.screens, environment.screenRecording,
                                               environment.panels)),
      captureQueue_(ownCaptureQueue(std::move(environment.captureQueue))) {
    monitor_->setDelegate(this);
    popup_->onVisibilityChange = weakly(lifetime_, [this](bool visible) {
        monitor_->setTracksPointer(visible);
        updateClaimedKeys();
    });

    auto& model = popup_->model();
    model.onSelect =
        weakly(lifetime_, [this](const Language& language) { translate(language, false); });
    model.onCopy = weakly(lifetime_, [this] { copyTranslation(); });
    model.onRetry = weakly(lifetime_, [this] {
        if (auto selected = popup_->model().selected.get()) translate(*selected, true);
    });
    model.onOpenSettings = weakly(lifetime_, [this] {
        dismissPopup("dismissed");
        openSettings();
    });

    auto& regionModel = region_->model();
    regionModel.onConfirm = weakly(lifetime_, [this] { confirmRegion(); });
    regionModel.onCancel = weakly(lifetime_, [this] { cancelRegion(); });
    regionModel.onRequestPermission = weakly(lifetime_, [this] {
        cancelRegion();
        requestScreenRecording();
    });
    regionModel.onRelaunch = [] { AppRelauncher::relaunch(); };

    history_.readRecords(weakly(lifetime_, [this](std::vector<HistoryRecord> records) {
        const std::size_t keep = std::min(records.size(), kRecentCount);
        recent_.assign(records.rbegin(), records.rbegin() + static_cast<std::ptrdiff_t>(keep));
        recentChanged_.emit();
    }));
}

TraluneController::~TraluneController() {
    cancelTranslation();
    monitor_->setDelegate(nullptr);
}

// ---- Gestures

void TraluneController::translateRequested(Point at) {
    if (!preferences_.isEnabled.get() || regionOnScreen()) return;
    capture(at, Purpose::press);
}

void TraluneController::holdStarted(Point at) {
    if (!preferences_.isEnabled.get() || regionOnScreen()) return;
    holding_ = true;
    capture(at, Purpose::hold);
}

// ---- Capture

void TraluneController::capture(Point point, Purpose purpose) {
    const std::int64_t generation = ++generation_;

    if (purpose == Purpose::screenshot) {
        if (insideOwnWindow(point)) {
            dismissPopup("dismissed");
            beginRegion(point, std::nullopt);
            return;
        }
    } else if (auto demo = demoParagraph(); demo && demo->bounds.contains(point)) {
        if (holding_) highlight_->show(demo->bounds);
        const bool shown = popup_->isVisible() && session_ && session_->originalText == demo->text;
        if (!shown) present(*demo, point);
        return;
    }

    const auto screens = screens_.screens();
    TextCapture::Context context;
    context.primaryScreenHeight = screens.empty() ? 0 : screens.front().frame.height();
    for (const auto& id : preferences_.excludedBundleIDs.get())
        context.excludedBundleIDs.insert(id);

    runThenHandBack(
        *captureQueue_, main_,
        [&capture = textCapture_, point, context] { return capture.capture(point, context); },
        weakly(lifetime_, [this, point, purpose, generation](CaptureResult result) {
            handle(result, point, purpose, generation);
        }));
}

void TraluneController::handle(const CaptureResult& result, Point point, Purpose purpose,
                               std::int64_t generation) {
    static constexpr const char* kKinds[] = {"text", "no text", "ignored"};
    log_.debug(std::string("capture: ") + kKinds[static_cast<int>(result.kind())] +
               (generation != generation_ ? ", superseded" : ""));
    if (generation != generation_) return;  // a newer capture has started

    if (purpose == Purpose::screenshot) {
        std::optional<Rect> fitting;
        switch (result.kind()) {
            case CaptureResult::Kind::text:
                fitting = result.capturedText()->bounds;
                break;
            case CaptureResult::Kind::noText:
                fitting = result.image();
                break;
            case CaptureResult::Kind::ignored:
                return;
        }
        dismissPopup("dismissed");
        beginRegion(point, fitting);
        return;
    }

    switch (result.kind()) {
        case CaptureResult::Kind::text: {
            const CapturedText& captured = *result.capturedText();
            if (holding_) highlight_->show(captured.bounds);
            if (popup_->isVisible() && session_ && session_->originalText == captured.text) return;
            present(captured, point);
            return;
        }
        case CaptureResult::Kind::noText: {
            const auto rect = result.image();
            const auto shortcut = preferences_.screenshotShortcut.get();
            if (!rect || (purpose != Purpose::press && !holding_) || popup_->isVisible() ||
                !shortcut) {
                return;
            }
            if (holding_) highlight_->show(*rect);
            const std::string hint = localized("Text in images: ") + shortcut->phrase() +
                                     localized(" and select an area");
            session_.reset();
            auto& model = prepareModel();
            model.targets = std::vector<Language>{};
            popup_->show(*rect, point);
            model.phase = PopupModel::Phase::notice(hint);
            return;
        }
        case CaptureResult::Kind::ignored:
            return;
    }
}

// ---- Text sessions

void TraluneController::present(const CapturedText& captured, Point pointer) {
    const bool truncated = graphemeCount(captured.text) > kMaxSourceCharacters;
    std::string text = truncated ? std::string(graphemePrefix(captured.text, kMaxSourceCharacters))
                                 : captured.text;
    const auto detected = detect(text);

    Session session;
    session.id = ++nextSessionId_;
    session.source = Session::Text{std::move(text)};
    session.originalText = captured.text;
    session.sourceLanguage = detected;
    session.appName = captured.appName;
    session_ = std::move(session);

    auto& model = prepareModel();
    model.sourceBadge = sourceBadge(detected);
    model.truncated = truncated;
    popup_->show(captured.bounds, pointer);
    logShown(captured.bounds);

    const auto targets = model.targets.get();
    if (targets.empty()) {
        model.phase = PopupModel::Phase::notice(
            localized("No target language yet. Add one in Settings › Languages."));
        return;
    }
    if (auto target = LanguageDetector::pickTarget(detected, targets)) {
        translate(*target, false);
        return;
    }
    // Every target is the language the paragraph is already in.
    model.selected = targets.front();
    model.phase = PopupModel::Phase::notice(localized("Already ") + languageName(targets.front()));
}

PopupModel& TraluneController::prepareModel() {
    cancelTranslation();
    auto& model = popup_->model();
    model.reset();
    model.fontSize = preferences_.fontSize.get();
    model.targets = preferences_.targets();
    return model;
}

int TraluneController::estimatedLines(const std::optional<std::string>& text, double width) const {
    if (!text) return 3;
    const double perLine = std::max(16.0, (width - 28) / (preferences_.fontSize.get() * 0.62));
    const double lines = std::ceil(static_cast<double>(graphemeCount(*text)) / perLine);
    return static_cast<int>(std::clamp(lines, 1.0, 6.0));
}

std::optional<std::string> TraluneController::sourceBadge(
    const std::optional<LanguageTag>& detected) {
    if (!detected) return std::nullopt;
    const auto language = Language::matching(*detected);
    std::string badge(graphemePrefix(language ? language->code : *detected, 2));
    std::transform(badge.begin(), badge.end(), badge.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return badge;
}

std::optional<LanguageTag> TraluneController::detect(std::string_view text) const {
    return recognizer_ ? LanguageDetector::detect(text, *recognizer_)
                       : LanguageDetector::detect(text);
}

std::string TraluneController::languageName(const Language& language) const {
    std::string name = languageDisplayName(language.code, interfaceLocale_);
    return name.empty() || name == language.code ? language.nativeName : name;
}

// The end-to-end tests and the hold-to-popup measurement read these lines.
void TraluneController::logShown(const Rect& paragraph) const {
    if (!popup_->isVisible()) return;
    const auto frame = popup_->panelFrame();
    log_.debug("popup shown: paragraph " + rectText(paragraph) +
               (frame ? ", panel " + rectText(*frame) : std::string()));
}

std::string TraluneController::rectText(const Rect& r) {
    auto n = [](double v) { return std::to_string(static_cast<long>(std::lround(v))); };
    return n(r.minX()) + "," + n(r.minY()) + " " + n(r.width()) + "x" + n(r.height());
}

// ---- Dismissal

void TraluneController::dismissPopup(const char* reason) {
    const bool visible = popup_->isVisible();
    if (visible) log_.debug(std::string("popup closed: ") + reason);
    leaveWork_.cancel();
    cancelTranslation();
    translationTask_.reset();
    session_.reset();
    if (visible) popup_->hide();
    highlight_->hide();
}

}  // namespace tralune
