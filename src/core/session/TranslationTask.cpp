// The translation task: the session's own results, the history cache, the stream, and the
// record of a finished translation.
#include <chrono>

#include "core/runtime/NotificationCenter.h"
#include "core/runtime/TextUtil.h"
#include "core/session/TraluneController.h"

namespace tralune {

void TraluneController::cancelTranslation() {
    if (!translationTask_) return;
    translationTask_->task.cancel();
    translationTask_->stream.cancel();
}

void TraluneController::translate(const Language& language, bool force) {
    if (!session_) return;
    cancelTranslation();

    auto& model = popup_->model();
    model.selected = language;
    model.fromCache = false;
    model.justCopied = false;

    if (!force) {
        if (auto found = session_->results.find(language.code); found != session_->results.end()) {
            model.text = found->second;
            model.phase = PopupModel::Phase::done();
            return;
        }
    }

    std::optional<std::string> inputText;
    if (const auto* text = session_->text()) {
        inputText = text->text;
    } else if (session_->transcription) {
        inputText = session_->transcription;
    }
    TranslationInput input = inputText ? TranslationInput::text(*inputText)
                                       : TranslationInput::image(session_->image()->jpeg);

    model.text = std::string();
    model.phase = PopupModel::Phase::loading(estimatedLines(inputText, model.width.get()));

    const Provider provider = preferences_.provider.get();
    const auto override = preferences_.modelOverride(provider);
    const std::string modelName =
        provider.model(override ? std::optional<std::string_view>(*override) : std::nullopt);
    const bool historyOn = preferences_.historyEnabled.get();

    auto job = std::make_shared<TranslationJob>();
    translationTask_ = job;

    if (!force && historyOn && inputText) {
        history_.cached(
            *inputText, language.code,
            job->task.resume(lifetime_, [this, job, input, language, provider,
                                         modelName](std::optional<HistoryRecord> found) mutable {
                if (!found) {
                    startStream(job, std::move(input), language, provider, modelName);
                    return;
                }
                auto& model = popup_->model();
                model.text = found->translation;
                model.fromCache = true;
                model.phase = PopupModel::Phase::done();
                if (session_) session_->results[language.code] = found->translation;
                NotificationCenter::defaultCenter().post(kDidTranslate);
            }));
        return;
    }
    startStream(job, std::move(input), language, provider, modelName);
}

void TraluneController::startStream(const std::shared_ptr<TranslationJob>& job,
                                    TranslationInput input, const Language& language,
                                    Provider provider, const std::string& modelName) {
    job->stream = stream_(std::move(input), language, provider, modelName);
    // The stream lives in the job and is abandoned with it, so the raw pointer stays valid for
    // as long as the stream can call back.
    TranslationJob* raw = job.get();
    job->stream.read(
        job->task.resume(lifetime_,
                         [this, raw](TranslationEvent event) { onStreamEvent(*raw, event); }),
        job->task.resume(lifetime_, [this, raw, language, provider,
                                     modelName](std::optional<TranslationError> error) {
            onStreamEnd(raw->accumulated, std::move(error), language, provider, modelName);
        }));
}

void TraluneController::onStreamEvent(TranslationJob& job, const TranslationEvent& event) {
    auto& model = popup_->model();
    if (event.kind == TranslationEvent::Kind::transcription) {
        const auto detected = detect(event.text);
        if (session_) {
            session_->transcription = event.text;
            session_->sourceLanguage = detected;
        }
        model.sourceBadge = sourceBadge(detected);
        return;
    }
    job.accumulated += event.text;
    const MonoTime now = main_.now();
    if (job.lastUpdate && now - *job.lastUpdate < kStreamThrottle) return;
    job.lastUpdate = now;
    model.text = job.accumulated;
    model.phase = PopupModel::Phase::streaming();
}

void TraluneController::onStreamEnd(const std::string& accumulated,
                                    std::optional<TranslationError> error, const Language& language,
                                    Provider provider, const std::string& modelName) {
    auto& model = popup_->model();
    if (error) {
        model.text = accumulated;
        model.phase = PopupModel::Phase::failed(*error);
        return;
    }
    // From here on the translation is finished: a later cancellation no longer stops its record
    // or its notification.
    const std::string translation = trimWhitespace(accumulated);
    model.text = translation;
    model.phase = PopupModel::Phase::done();
    if (session_) session_->results[language.code] = translation;
    record(translation, language, provider, modelName,
           weakly(lifetime_, [] { NotificationCenter::defaultCenter().post(kDidTranslate); }));
}

void TraluneController::record(const std::string& translation, const Language& target,
                               Provider provider, const std::string& modelName,
                               std::function<void()> done) {
    if (!preferences_.historyEnabled.get() || translation.empty() || !session_) {
        done();
        return;
    }
    // The session may be dismissed or replaced while the thumbnail is written: everything the
    // record needs is taken now.
    RecordSource source;
    source.sessionId = session_->id;
    source.appName = session_->appName;
    source.sourceLanguage = session_->sourceLanguage;
    source.thumbnailName = session_->thumbnailName;
    if (const auto* text = session_->text()) {
        source.sourceText = text->text;
    } else {
        if (!session_->transcription) {
            done();
            return;
        }
        source.sourceText = *session_->transcription;
        if (!source.thumbnailName) source.thumbnail = session_->image()->thumbnail;
    }

    if (!source.thumbnail) {
        appendRecord(std::move(source), translation, target, provider, modelName, std::move(done));
        return;
    }
    std::string jpeg(source.thumbnail->begin(), source.thumbnail->end());
    history_.writeThumbnail(
        std::move(jpeg), weakly(lifetime_, [this, source = std::move(source), translation, target,
                                            provider, modelName, done = std::move(done)](
                                               std::optional<std::string> name) mutable {
            if (name) {
                source.thumbnailName = name;
                if (session_ && session_->id == source.sessionId) session_->thumbnailName = name;
            }
            appendRecord(std::move(source), translation, target, provider, modelName,
                         std::move(done));
        }));
}

void TraluneController::appendRecord(RecordSource source, const std::string& translation,
                                     const Language& target, Provider provider,
                                     const std::string& modelName, std::function<void()> done) {
    HistoryRecord record;
    record.id = Uuid::random();
    record.date = std::chrono::floor<std::chrono::seconds>(clock_.wallNow());
    record.key = HistoryRecord::keyFor(source.sourceText, target.code);
    record.app = source.appName;
    record.source = source.sourceText;
    record.sourceLanguage = source.sourceLanguage;
    record.target = target.code;
    record.translation = translation;
    record.provider = std::string(provider.rawValue());
    record.model = modelName;
    record.thumbnail = source.thumbnailName;
    history_.append(record, weakly(lifetime_, [this, record, done = std::move(done)] {
                        recent_.insert(recent_.begin(), record);
                        if (recent_.size() > kRecentCount) recent_.resize(kRecentCount);
                        recentChanged_.emit();
                        done();
                    }));
}

}  // namespace tralune
