#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/LoginShell.h"
#include "core/runtime/MainQueue.h"
#include "core/runtime/SerialQueue.h"
#include "core/translation/Provider.h"

namespace tralune {

// Finds API keys the user already has: first in this process's environment, then in the
// environment their login shell's startup files build.
class EnvironmentDetector {
public:
    using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

    // The line the shell prints before the values, so that anything the startup files print
    // can be told apart.
    static constexpr std::string_view kMarker = "__TRALUNE_ENV__";

    // `shell` and `background` must outlive every detection started here; the shell runs on
    // `background`, the result comes back on `main`.
    EnvironmentDetector(LoginShell& shell, SerialQueue& background, MainQueue& main,
                        Lookup environment = processEnvironment());

    // Calls `done` on the main queue, always after this returns, with the keys found. A value
    // from the process environment wins; the shell is started only when one is missing.
    void detect(std::function<void(ProviderKeys)> done) const;

    // The keys set, and not blank, in an environment.
    static ProviderKeys fromEnvironment(const Lookup& environment);
    // The keys in the shell's output: the NUL-separated values after the marker line. Output
    // that is not UTF-8 or has no marker yields none.
    static ProviderKeys parseShellOutput(std::string_view output);
    // The command given to the shell.
    static const std::string& shellCommand();
    static Lookup processEnvironment();

private:
    LoginShell& shell_;
    SerialQueue& background_;
    MainQueue& main_;
    Lookup environment_;
};

}  // namespace tralune
