#include "app/KeysCommand.h"

#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "app/Commands.h"
#include "core/runtime/TextUtil.h"
#include "platform/linux/SecretServiceStore.h"

namespace tralune::app {

namespace {

constexpr std::size_t kMaxKeyInput = 64 * 1024;

constexpr const char* kUnreachable =
    "tralune: cannot reach the secret store (is a Secret Service such as GNOME Keyring "
    "running and unlocked?)\n";

void printKeysUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: tralune keys list\n"
                 "       tralune keys set PROVIDER      (reads the key from standard input)\n"
                 "       tralune keys remove PROVIDER\n"
                 "PROVIDER is one of: openrouter, openai, deepseek\n");
}

std::optional<Provider> providerArgument(std::string_view name, std::FILE* err) {
    if (auto provider = Provider::fromRawValue(name)) return provider;
    std::fprintf(err, "tralune: unknown provider '%.*s' (use openrouter, openai or deepseek)\n",
                 static_cast<int>(name.size()), name.data());
    return std::nullopt;
}

// Reads the key; on a terminal, one line without echo.
std::optional<std::string> readKey(std::FILE* in, std::FILE* err, Provider provider) {
    const int fd = fileno(in);
    const bool terminal = fd >= 0 && isatty(fd);
    termios saved{};
    if (terminal) {
        std::fprintf(err, "Paste the %.*s API key and press Return: ",
                     static_cast<int>(provider.displayName().size()),
                     provider.displayName().data());
        std::fflush(err);
        if (tcgetattr(fd, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(fd, TCSAFLUSH, &quiet);
        }
    }
    std::string text;
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        if (terminal && c == '\n') break;
        text.push_back(static_cast<char>(c));
        if (text.size() > kMaxKeyInput) break;
    }
    if (terminal) {
        tcsetattr(fd, TCSAFLUSH, &saved);
        std::fprintf(err, "\n");
    }
    if (text.size() > kMaxKeyInput) {
        std::fprintf(err, "tralune: the input is too long to be an API key\n");
        return std::nullopt;
    }
    return text;
}

int list(Keychain& keychain, std::FILE* out, std::FILE* err) {
    const auto keys = keychain.isStoreAvailable() ? keychain.savedKeysIfReadable() : std::nullopt;
    if (!keys) {
        std::fputs(kUnreachable, err);
        return kExitFailure;
    }
    if (keys->empty()) std::fprintf(err, "No API keys are stored.\n");
    for (const auto& [provider, hint] : *keys) {
        std::fprintf(out, "%-11.*s %-11.*s %s\n", static_cast<int>(provider.rawValue().size()),
                     provider.rawValue().data(), static_cast<int>(provider.displayName().size()),
                     provider.displayName().data(), hint.c_str());
    }
    return kExitOk;
}

int set(Keychain& keychain, Provider provider, std::FILE* in, std::FILE* out, std::FILE* err) {
    const auto input = readKey(in, err, provider);
    if (!input) return kExitFailure;
    const std::string key = trimWhitespace(*input);
    if (key.empty()) {
        std::fprintf(err, "tralune: no key given on standard input; nothing was changed\n");
        return kExitFailure;
    }
    if (!keychain.setKey(key, provider)) {
        std::fputs(kUnreachable, err);
        return kExitFailure;
    }
    std::fprintf(out, "Stored the %.*s API key (%s).\n",
                 static_cast<int>(provider.displayName().size()), provider.displayName().data(),
                 Keychain::hint(key).c_str());
    return kExitOk;
}

int remove(Keychain& keychain, Provider provider, std::FILE* out, std::FILE* err) {
    if (!keychain.isStoreAvailable() || !keychain.removeKey(provider)) {
        std::fputs(kUnreachable, err);
        return kExitFailure;
    }
    std::fprintf(out, "Removed the %.*s API key.\n",
                 static_cast<int>(provider.displayName().size()), provider.displayName().data());
    return kExitOk;
}

}  // namespace

int runKeysCommand(std::span<char*> args, Keychain& keychain, std::FILE* in, std::FILE* out,
                   std::FILE* err) {
    const std::string_view verb = args.empty() ? "" : args[0];
    if (verb == "list" && args.size() == 1) return list(keychain, out, err);
    if ((verb == "set" || verb == "remove") && args.size() == 2) {
        const auto provider = providerArgument(args[1], err);
        if (!provider) return kExitUsage;
        return verb == "set" ? set(keychain, *provider, in, out, err)
                             : remove(keychain, *provider, out, err);
    }
    if (verb == "set" && args.size() > 2) {
        std::fprintf(err,
                     "tralune: the key is read from standard input, never from the "
                     "arguments (e.g. `tralune keys set openai < key.txt`)\n");
        return kExitUsage;
    }
    if (verb == "help" || verb == "--help" || verb == "-h") {
        printKeysUsage(out);
        return kExitOk;
    }
    printKeysUsage(err);
    return kExitUsage;
}

int runKeys(std::span<char*> args) {
    // A terminal user may have to answer an unlock prompt; allow longer than the app does.
    linux_desktop::SecretServiceStore store(std::chrono::seconds(30));
    Keychain keychain(store);
    return runKeysCommand(args, keychain, stdin, stdout, stderr);
}

}  // namespace tralune::app
