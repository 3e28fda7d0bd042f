#include "core/translation/Translator.h"

#include <stdexcept>

#include "core/runtime/Log.h"
#include "core/runtime/Texts.h"
#include "core/translation/ResponsesCall.h"
#include "core/translation/TranscriptionSplitter.h"

namespace tralune {

namespace {
Logger logger("translator");

std::optional<TranslatorEnvironment>& sharedEnvironment() {
    static std::optional<TranslatorEnvironment> environment;
    return environment;
}
}  // namespace

// One call of stream(): its attempts, splitter and flag. Lives until its stream ends.
struct Translator::Job : std::enable_shared_from_this<Translator::Job> {
    Translator* owner = nullptr;
    std::weak_ptr<void> ownerAlive;
    StreamWriter<TranslationEvent, TranslationError> writer;
    ClientConfiguration client;
    TranslationInput input;
    Language target;
    Provider provider;
    std::string model;
    std::size_t start = 0;
    std::vector<std::optional<std::string_view>> attempts;
    std::size_t attempt = 0;
    std::optional<TranscriptionSplitter> splitter;
    bool receivedText = false;
    bool done = false;
    std::unique_ptr<ResponsesCall> call;

    Job(StreamWriter<TranslationEvent, TranslationError> w, TranslationInput in, Language t,
        Provider p)
        : writer(std::move(w)), input(std::move(in)), target(std::move(t)), provider(p) {}

    void cancel() {
        done = true;
        call.reset();
    }

    void send() {
        if (done) return;
        std::weak_ptr<Job> weak = weak_from_this();
        HttpClient& http = *owner->env_.http;
        call = std::make_unique<ResponsesCall>(
            http,
            client.request(translationBody(input, target, provider, model, attempts[attempt])),
            ResponsesCall::Handlers{[weak](const ResponseEvent& e) {
                                        if (auto self = weak.lock()) self->onEvent(e);
                                    },
                                    [weak](std::optional<ClientFailure> failure) {
                                        if (auto self = weak.lock())
                                            self->onEnd(std::move(failure));
                                    }});
    }

    void onEvent(const ResponseEvent& event) {
        if (done) return;
        switch (event.kind) {
            case ResponseEvent::Kind::textDelta:
                receivedText = true;
                if (!splitter) {
                    writer.yield(TranslationEvent::delta(event.text));
                } else {
                    for (auto& e : splitter->take(event.text)) writer.yield(std::move(e));
                }
                break;
            case ResponseEvent::Kind::error:
            case ResponseEvent::Kind::failed:
                failed(TranslationError::server(event.text));
                break;
            case ResponseEvent::Kind::incomplete:
                // A cut-short answer must not pass for a complete translation.
                failed(TranslationError::server(
                    localized("The provider stopped before the translation was complete")));
                break;
            case ResponseEvent::Kind::other:
                break;
        }
    }

    void onEnd(std::optional<ClientFailure> failure) {
        if (done) return;
        if (!failure || (receivedText && isTrailingNoise(*failure))) {
            succeeded();
        } else {
            failed(std::move(*failure));
        }
    }

    void failed(RequestError error) {
        call.reset();
        if (attempt + 1 < attempts.size() && !receivedText && rejectsReasoning(error)) {
            ++attempt;
            send();
            return;
        }
        const TranslationError mapped = map(error, provider, model);
        logger.info("translation failed: " + std::string(mapped.caseName()) + ": " +
                    mapped.message());
        finish(mapped);
    }

    void succeeded() {
        call.reset();
        if (attempt > 0 && !ownerAlive.expired()) {
            owner->quietEffortIndex_[indexKey(provider, model)] = start + attempt;
        }
        if (splitter) {
            auto closing = splitter->finish();
            if (!closing) {
                finish(TranslationError::noTextInImage());
                return;
            }
            for (auto& e : *closing) writer.yield(std::move(e));
        }
        finish(std::nullopt);
    }

    void finish(std::optional<TranslationError> error) {
        done = true;
        writer.finish(std::move(error));
    }
};

Translator::Translator(TranslatorEnvironment environment) : env_(std::move(environment)) {
    if (!env_.main || !env_.http)
        throw std::invalid_argument("Translator needs a main queue and an HTTP client");
}

// The shared translator outlives the main queue, so nothing is posted from here: the work
// stops and its streams simply end no more.
Translator::~Translator() {
    for (auto& weak : jobs_) {
        if (auto job = weak.lock()) job->cancel();
    }
}

void Translator::configureShared(TranslatorEnvironment environment) {
    sharedEnvironment() = std::move(environment);
}

Translator& Translator::shared() {
    static Translator translator([] {
        if (!sharedEnvironment()) {
            throw std::logic_error("Translator::configureShared() must run before first use");
        }
        return *sharedEnvironment();
    }());
    return translator;
}

std::string Translator::indexKey(Provider provider, std::string_view model) {
    return std::string(provider.rawValue()) + "/" + std::string(model);
}

void Translator::forgetKeys() {
    keys_.clear();
}

ClientConfiguration Translator::makeClient(Provider provider, std::string_view key) const {
    return makeClientConfiguration(provider, key, env_.apiURL, env_.inactivityLimit);
}

std::optional<std::size_t> Translator::quietEffortIndex(Provider provider,
                                                        std::string_view model) const {
    auto it = quietEffortIndex_.find(indexKey(provider, model));
    if (it == quietEffortIndex_.end()) return std::nullopt;
    return it->second;
}

Translator::EventStream Translator::stream(TranslationInput input, const Language& target,
                                           Provider provider, std::string model) {
    auto [stream, writer] = makeStream<TranslationEvent, TranslationError>(*env_.main);

    std::optional<std::string> key;
    if (auto it = keys_.find(provider); it != keys_.end()) {
        key = it->second;
    } else if (env_.storedKey) {
        key = env_.storedKey(provider);
    }
    if (!key || key->empty()) {
        writer.finish(TranslationError::missingKey(provider));
        return std::move(stream);
    }
    // A line break pasted with the key would end up inside the Authorization header.
    if (hasControlCharacter(*key)) {
        writer.finish(TranslationError::unauthorized(provider));
        return std::move(stream);
    }
    keys_[provider] = *key;

    auto job = std::make_shared<Job>(writer, std::move(input), target, provider);
    job->owner = this;
    job->ownerAlive = lifetime_.watch();
    job->client = makeClient(provider, *key);
    job->model = std::move(model);
    if (job->input.isImage()) job->splitter.emplace();
    if (env_.thinkingEnabled && env_.thinkingEnabled()) {
        job->attempts = {std::nullopt};
    } else {
        job->start = quietEffortIndex(provider, job->model).value_or(0);
        job->start = std::min(job->start, quietEfforts.size() - 1);
        job->attempts.assign(quietEfforts.begin() + static_cast<long>(job->start),
                             quietEfforts.end());
    }
    std::erase_if(jobs_, [](const std::weak_ptr<Job>& j) { return j.expired(); });
    jobs_.push_back(job);
    // The stream keeps the job until it ends; abandoning it cancels the job.
    writer.onTermination([job] { job->cancel(); });
    env_.main->post([weak = std::weak_ptr<Job>(job)] {
        if (auto self = weak.lock()) self->send();
    });
    return std::move(stream);
}

}  // namespace tralune
