#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/persistence/HistoryRecord.h"

namespace tralune::testing_support {

class HistoryTempDir {
public:
    HistoryTempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tralune-history-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~HistoryTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline HistoryRecord makeRecord(const std::string& source, const std::string& target = "fr",
                                long second = 0) {
    HistoryRecord r;
    r.id = Uuid::random();
    r.date = DateSeconds(std::chrono::seconds(1'797'000'000 + second));
    r.key = HistoryRecord::keyFor(source, target);
    r.app = "Safari";
    r.source = source;
    r.sourceLanguage = "en";
    r.target = target;
    r.translation = "[" + target + "] " + source;
    r.provider = "openrouter";
    r.model = "google/gemini-2.5-flash";
    return r;
}

}  // namespace tralune::testing_support
