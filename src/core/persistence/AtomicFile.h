#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tralune {

// Replaces `path` with `contents` so that readers see the old file or the new one, never a
// mix: a temporary file in the same folder is written, flushed to disk and renamed over it.
// Creates missing parent folders. On failure the old file is untouched and `error` (when
// given) says why.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::string* error = nullptr);

// The whole file. `status` tells a missing file from one that exists but cannot be read: only
// the first may be created afresh.
struct FileRead {
    enum class Status { ok, missing, unreadable } status;
    std::string contents;
    std::string error;
};
FileRead readWholeFile(const std::filesystem::path& path);

}  // namespace tralune
