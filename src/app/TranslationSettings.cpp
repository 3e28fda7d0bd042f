// Core headers come before Qt's: Qt defines `emit` as a macro, which would break Signal::emit.
#include "core/persistence/Preferences.h"

#include <QCoreApplication>
#include <cstdlib>

#include "app/TranslationCommands.h"
#include "core/net/CurlHttpClient.h"
#include "core/persistence/AppPaths.h"
#include "core/persistence/JsonFileDefaults.h"
#include "core/persistence/Preferences.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/TextUtil.h"
#include "core/translation/Keychain.h"
#include "platform/linux/SecretServiceStore.h"
#include "ui/runtime/QtMainQueue.h"

namespace tralune::app {

std::string StoredTranslationSettings::model(Provider p) const {
    auto it = models.find(std::string(p.rawValue()));
    return it == models.end() ? p.model() : p.model(it->second);
}

StoredTranslationSettings StoredTranslationSettings::load() {
    auto defaults = std::make_shared<UserDefaults>(
        std::make_unique<JsonFileDefaults>(AppPaths::fromProcessEnvironment().defaultsFile()));
    const Preferences& preferences = Preferences::install(defaults);
    StoredTranslationSettings s;
    s.provider = preferences.provider();
    for (Provider p : Provider::all()) {
        if (auto model = preferences.modelOverride(p)) s.models[std::string(p.rawValue())] = *model;
    }
    s.thinkingEnabled = preferences.thinkingEnabled();
    s.targets = preferences.targets();
    return s;
}

std::optional<std::string> lookUpKey(Provider provider) {
    static linux_desktop::SecretServiceStore store;
    if (auto stored = Keychain(store).key(provider); stored && !stored->empty()) return stored;
    const char* value = std::getenv(std::string(provider.environmentVariable()).c_str());
    if (!value) return std::nullopt;
    std::string key = trimWhitespace(value);
    if (key.empty()) return std::nullopt;
    return key;
}

std::optional<std::string> apiURLOverride() {
    const char* url = std::getenv("TRALUNE_API_URL");
    if (!url || !*url) return std::nullopt;
    return std::string(url);
}

std::unique_ptr<HttpClient> installSharedTranslator(MainQueue& main) {
    auto client = std::make_unique<CurlHttpClient>(main);
    TranslatorEnvironment env;
    env.main = &main;
    env.http = client.get();
    env.storedKey = lookUpKey;
    env.thinkingEnabled = [] { return Preferences::shared().thinkingEnabled(); };
    env.apiURL = apiURLOverride();
    Translator::configureShared(std::move(env));
    return client;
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
    env.apiURL = apiURLOverride();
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
