#include <cstdio>
#include <string_view>

#include "app/Commands.h"
#include "app/TranslationCommands.h"
#include "core/runtime/Texts.h"

namespace tralune::app {

namespace {
constexpr const char* kVerifyUsage =
    "usage: tralune verify [--provider openrouter|openai|deepseek] [--model ID]\n"
    "  Tests the key and model of a provider with one small request.\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "tralune verify: %s\n%s", message.c_str(), kVerifyUsage);
    return kExitUsage;
}
}  // namespace

int runVerify(std::span<char*> args) {
    std::optional<Provider> provider;
    std::optional<std::string> model;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kVerifyUsage, stdout);
            return kExitOk;
        }
        if ((arg != "--provider" && arg != "--model"))
            return usageError("unknown argument " + std::string(arg));
        if (i + 1 >= args.size()) return usageError(std::string(arg) + " needs a value");
        const std::string value = args[++i];
        if (arg == "--model") {
            model = value;
        } else if (!(provider = Provider::fromRawValue(value))) {
            return usageError("unknown provider '" + value + "'");
        }
    }
    const auto settings = StoredTranslationSettings::load();
    const Provider p = provider.value_or(settings.provider);
    const std::string m = model ? p.model(*model) : settings.model(p);

    static char name[] = "tralune";
    char* argv[] = {name, nullptr};
    HeadlessSession session(1, argv, settings.thinkingEnabled);
    Task check = session.translator().verify(
        p, lookUpKey(p).value_or(""), m, [&](std::optional<TranslationError> error) {
            if (error) {
                std::fprintf(stderr, "%s\n", error->message().c_str());
            } else {
                std::printf("%s\n", localized("Connected").c_str());
            }
            std::fflush(stdout);
            session.quit(error ? kExitFailure : kExitOk);
        });
    return session.exec();
}

}  // namespace tralune::app
