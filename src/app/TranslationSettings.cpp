#include <QCoreApplication>
#include <cstdlib>

#include "app/TranslationCommands.h"
#include "core/net/CurlHttpClient.h"
#include "core/persistence/AppPaths.h"
#include "core/persistence/JsonFileDefaults.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/TextUtil.h"
#include "ui/runtime/QtMainQueue.h"

namespace tralune::app {

std::string StoredTranslationSettings::model(Provider p) const {
    auto it = models.find(std::string(p.rawValue()));
    return it == models.end() ? p.model() : p.model(it->second);
}

StoredTranslationSettings StoredTranslationSettings::load() {
    StoredTranslationSettings s;
    UserDefaults defaults(
        std::make_unique<JsonFileDefaults>(AppPaths::fromProcessEnvironment().defaultsFile()));
    if (auto raw = defaults.string("provider")) {
        if (auto p = Provider::fromRawValue(*raw)) s.provider = *p;
    }
    if (auto models = defaults.stringMap("models")) {
        s.models.insert(models->begin(), models->end());
    }
    s.thinkingEnabled = defaults.boolean("thinking");
    if (auto codes = defaults.stringList("targets")) {
        for (const auto& code : *codes) {
            if (auto language = Language::named(code)) s.targets.push_back(*language);
        }
    }
    return s;
}

std::optional<std::string> lookUpKey(Provider provider) {
    const char* value = std::getenv(std::string(provider.environmentVariable()).c_str());
    if (!value) return std::nullopt;
    std::string key = trimWhitespace(value);
    if (key.empty()) return std::nullopt;
    return key;
}

struct HeadlessSession::Impl {
    Impl(int& argc, char** argv) : application(argc, argv), client(queue) {}
    QCoreApplication application;
    ui::QtMainQueue queue;
    CurlHttpClient client;
};

HeadlessSession::HeadlessSession(int argc, char** argv, bool thinkingEnabled) {
    static int storedArgc;
    storedArgc = argc;
    impl_ = std::make_unique<Impl>(storedArgc, argv);
    TranslatorEnvironment env;
    env.main = &impl_->queue;
    env.http = &impl_->client;
    env.storedKey = lookUpKey;
    env.thinkingEnabled = [thinkingEnabled] { return thinkingEnabled; };
    if (const char* url = std::getenv("TRALUNE_API_URL"); url && *url) env.apiURL = url;
    translator_ = std::make_unique<Translator>(std::move(env));
}

HeadlessSession::~HeadlessSession() {
    translator_.reset();
    impl_.reset();
}

MainQueue& HeadlessSession::main() {
    return impl_->queue;
}

int HeadlessSession::exec() {
    return QCoreApplication::exec();
}

void HeadlessSession::quit(int status) {
    impl_->queue.post([status] { QCoreApplication::exit(status); });
}

}  // namespace tralune::app
