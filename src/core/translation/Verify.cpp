#include "core/runtime/Texts.h"
#include "core/translation/ResponsesCall.h"
#include "core/translation/Translator.h"

namespace tralune {

namespace {
// One connection check in flight; it keeps itself alive until it reports or is cancelled.
struct Check : std::enable_shared_from_this<Check> {
    Provider provider;
    std::string model;
    std::function<void(std::optional<TranslationError>)> done;
    std::unique_ptr<ResponsesCall> call;
    CancellationRegistration onCancel;
    std::shared_ptr<Check> self;  // released when the check ends

    Check(Provider p, std::string m) : provider(p), model(std::move(m)) {}

    void report(std::optional<TranslationError> result) {
        auto keep = std::move(self);
        call.reset();
        onCancel.reset();
        if (auto d = std::exchange(done, {})) d(std::move(result));
    }

    void onEvent(const ResponseEvent& event) {
        switch (event.kind) {
            case ResponseEvent::Kind::textDelta:
                report(std::nullopt);
                break;
            case ResponseEvent::Kind::error:
            // A failed response is as much a failure here as in a translation.
            case ResponseEvent::Kind::failed:
                report(TranslationError::server(event.text));
                break;
            default:
                break;
        }
    }

    void onEnd(std::optional<ClientFailure> failure) {
        if (!failure) {
            report(std::nullopt);
        } else {
            report(map(*failure, provider, model));
        }
    }
};
}  // namespace

Task Translator::verify(Provider provider, std::string key, std::string model,
                        std::function<void(std::optional<TranslationError>)> done) {
    Task task;
    auto check = std::make_shared<Check>(provider, model);
    check->done = task.resume(lifetime_, std::move(done));
    if (key.empty() || hasControlCharacter(key)) {
        // Nothing is sent; the answer still comes later, like every other answer.
        auto error = key.empty() ? TranslationError::missingKey(provider)
                                 : TranslationError::unauthorized(provider);
        env_.main->post([check, error] { check->report(error); });
        return task;
    }
    check->self = check;
    std::weak_ptr<Check> weak = check;
    check->call = std::make_unique<ResponsesCall>(
        *env_.http, makeClient(provider, key).request(verificationBody(provider, model)),
        ResponsesCall::Handlers{[weak](const ResponseEvent& e) {
                                    if (auto c = weak.lock()) c->onEvent(e);
                                },
                                [weak](std::optional<ClientFailure> f) {
                                    if (auto c = weak.lock()) c->onEnd(std::move(f));
                                }});
    check->onCancel = task.token().onCancel([weak] {
        if (auto c = weak.lock()) {
            c->done = nullptr;
            c->report(std::nullopt);
        }
    });
    return task;
}

}  // namespace tralune
