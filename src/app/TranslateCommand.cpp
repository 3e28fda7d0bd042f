#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/Commands.h"
#include "app/TranslationCommands.h"
#include "core/runtime/TextUtil.h"
#include "core/translation/LanguageDetector.h"

namespace tralune::app {

namespace {

constexpr const char* kTranslateUsage =
    "usage: tralune translate [--to CODE] [--provider openrouter|openai|deepseek] [--model ID]\n"
    "                         [--image FILE.jpg] [--thinking on|off] [--json] [TEXT...]\n"
    "  Translates TEXT (or standard input) and writes the translation as it streams.\n";

struct TranslateOptions {
    std::optional<Language> target;
    std::optional<Provider> provider;
    std::optional<std::string> model;
    std::optional<std::string> imagePath;
    std::optional<bool> thinking;
    bool json = false;
    std::vector<std::string> words;
};

int usageError(const std::string& message) {
    std::fprintf(stderr, "tralune translate: %s\n%s", message.c_str(), kTranslateUsage);
    return kExitUsage;
}

// Parses the options; returns an exit status when the command should stop here.
std::optional<int> parse(std::span<char*> args, TranslateOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return std::string(args[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kTranslateUsage, stdout);
            return kExitOk;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--to" || arg == "--provider" || arg == "--model" || arg == "--image" ||
                   arg == "--thinking") {
            auto v = value();
            if (!v) return usageError(std::string(arg) + " needs a value");
            if (arg == "--to") {
                o.target = Language::named(*v);
                if (!o.target) return usageError("unknown language code '" + *v + "'");
            } else if (arg == "--provider") {
                o.provider = Provider::fromRawValue(*v);
                if (!o.provider) return usageError("unknown provider '" + *v + "'");
            } else if (arg == "--model") {
                o.model = *v;
            } else if (arg == "--image") {
                o.imagePath = *v;
            } else if (*v == "on" || *v == "off") {
                o.thinking = *v == "on";
            } else {
                return usageError("--thinking takes on or off");
            }
        } else if (arg == "--") {
            for (++i; i < args.size(); ++i) o.words.emplace_back(args[i]);
        } else if (arg.starts_with("--")) {
            return usageError("unknown option " + std::string(arg));
        } else {
            o.words.emplace_back(arg);
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeJsonLine(const nlohmann::json& line) {
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int runTranslate(std::span<char*> args) {
    TranslateOptions o;
    if (auto status = parse(args, o)) return *status;

    std::optional<TranslationInput> input;
    std::string text;
    if (o.imagePath) {
        if (!o.words.empty()) return usageError("give either TEXT or --image, not both");
        auto bytes = readFile(*o.imagePath);
        if (!bytes || bytes->empty()) return usageError("cannot read the image " + *o.imagePath);
        input = TranslationInput::image(std::move(*bytes));
    } else {
        if (o.words.empty()) {
            text.assign(std::istreambuf_iterator<char>(std::cin), {});
        } else {
            for (const auto& w : o.words) text += (text.empty() ? "" : " ") + w;
        }
        text = trimWhitespace(text);
        if (text.empty()) return usageError("nothing to translate");
        input = TranslationInput::text(text);
    }

    const auto settings = StoredTranslationSettings::load();
    const Provider provider = o.provider.value_or(settings.provider);
    const std::string model = o.model ? provider.model(*o.model) : settings.model(provider);
    // As the popup does: detect the text's language and take the first other stored target.
    auto target = o.target;
    if (!target) {
        const auto source = text.empty() ? std::nullopt : LanguageDetector::detect(text);
        target = LanguageDetector::pickTarget(source, settings.targets);
    }
    if (!target) return usageError("no target language: pass --to CODE");

    static char name[] = "tralune";
    char* argv[] = {name, nullptr};
    HeadlessSession session(1, argv, o.thinking.value_or(settings.thinkingEnabled));
    auto stream = session.translator().stream(std::move(*input), *target, provider, model);
    bool endsWithNewline = true;
    stream.read(
        [&](TranslationEvent event) {
            const bool transcription = event.kind == TranslationEvent::Kind::transcription;
            if (o.json) {
                writeJsonLine({{transcription ? "transcription" : "delta", event.text}});
            } else if (transcription) {
                std::fprintf(stderr, "%s\n", event.text.c_str());
            } else if (!event.text.empty()) {
                std::fwrite(event.text.data(), 1, event.text.size(), stdout);
                std::fflush(stdout);
                endsWithNewline = event.text.back() == '\n';
            }
        },
        [&](std::optional<TranslationError> error) {
            if (o.json) {
                if (error) {
                    writeJsonLine({{"error",
                                    {{"kind", std::string(error->caseName())},
                                     {"message", error->message()}}}});
                } else {
                    writeJsonLine({{"done", true}});
                }
            } else if (!endsWithNewline) {
                std::fputs("\n", stdout);
                std::fflush(stdout);
            }
            if (error) std::fprintf(stderr, "%s\n", error->message().c_str());
            session.quit(error ? kExitFailure : kExitOk);
        });
    return session.exec();
}

}  // namespace tralune::app
