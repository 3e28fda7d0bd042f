#include "core/persistence/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tralune {

namespace {
std::filesystem::path base(const AppPaths::Environment& env, const char* variable,
                           const char* fallbackBelowHome) {
    // Relative values are invalid by the XDG rules and must be ignored.
    if (auto value = env(variable); value && !value->empty() && (*value)[0] == '/') return *value;
    std::filesystem::path home;
    if (auto h = env("HOME"); h && !h->empty()) {
        home = *h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = "/tmp";
    }
    return home / fallbackBelowHome;
}
}  // namespace

AppPaths AppPaths::fromEnvironment(const Environment& env) {
    return AppPaths{base(env, "XDG_DATA_HOME", ".local/share") / "Tralune",
                    base(env, "XDG_CONFIG_HOME", ".config") / "Tralune"};
}

AppPaths AppPaths::fromProcessEnvironment() {
    return fromEnvironment([](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        return v ? std::optional<std::string>(v) : std::nullopt;
    });
}

}  // namespace tralune
