#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tralune {

// Where Tralune keeps its files, following the XDG base-directory rules.
struct AppPaths {
    std::filesystem::path dataDirectory;    // history.jsonl, Thumbnails/
    std::filesystem::path configDirectory;  // the settings domain

    std::filesystem::path defaultsFile() const { return configDirectory / "defaults.json"; }

    using Environment = std::function<std::optional<std::string>(const std::string&)>;
    static AppPaths fromEnvironment(const Environment& env);
    static AppPaths fromProcessEnvironment();
};

}  // namespace tralune
