#include "core/translation/EnvironmentDetector.h"

#include <cstdlib>

#include "core/runtime/TextUtil.h"

namespace tralune {

EnvironmentDetector::EnvironmentDetector(LoginShell& shell, SerialQueue& background,
                                         MainQueue& main, Lookup environment)
    : shell_(shell), background_(background), main_(main), environment_(std::move(environment)) {}

EnvironmentDetector::Lookup EnvironmentDetector::processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

const std::string& EnvironmentDetector::shellCommand() {
    static const std::string command = [] {
        std::string c = "printf '%s\\n' '" + std::string(kMarker) + "'; printf '%s\\0'";
        for (Provider p : Provider::all()) {
            c += " \"${" + std::string(p.environmentVariable()) + "-}\"";
        }
        return c;
    }();
    return command;
}

ProviderKeys EnvironmentDetector::fromEnvironment(const Lookup& environment) {
    ProviderKeys keys;
    for (Provider p : Provider::all()) {
        const auto value = environment(p.environmentVariable());
        if (!value) continue;
        std::string key = trimWhitespace(*value);
        if (!key.empty()) keys.emplace(p, std::move(key));
    }
    return keys;
}

ProviderKeys EnvironmentDetector::parseShellOutput(std::string_view output) {
    if (!isValidUtf8(output)) return {};
    const std::string markerLine = std::string(kMarker) + "\n";
    const auto at = output.find(markerLine);
    if (at == std::string_view::npos) return {};
    std::string_view rest = output.substr(at + markerLine.size());

    ProviderKeys keys;
    for (Provider p : Provider::all()) {
        if (rest.empty()) break;
        const auto nul = rest.find('\0');
        std::string key = trimWhitespace(rest.substr(0, nul));
        if (!key.empty()) keys.emplace(p, std::move(key));
        if (nul == std::string_view::npos) break;
        rest = rest.substr(nul + 1);
    }
    return keys;
}

void EnvironmentDetector::detect(std::function<void(ProviderKeys)> done) const {
    ProviderKeys keys = fromEnvironment(environment_);
    if (keys.size() == Provider::all().size()) {
        main_.post(
            [done = std::move(done), keys = std::move(keys)]() mutable { done(std::move(keys)); });
        return;
    }
    runThenHandBack(
        background_, main_,
        [&shell = shell_] {
            const auto output = shell.run(shellCommand());
            return output ? parseShellOutput(*output) : ProviderKeys{};
        },
        [done = std::move(done), keys = std::move(keys)](ProviderKeys fromShell) mutable {
            // The process environment wins: insert() keeps what is already there.
            keys.insert(fromShell.begin(), fromShell.end());
            done(std::move(keys));
        });
}

}  // namespace tralune
