#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/persistence/AtomicFile.h"
#include "core/persistence/HistoryRecord.h"

namespace tralune {

// How the history file is read; tests put failures in here.
struct HistoryFileAccess {
    std::function<FileRead(const std::filesystem::path&)> read = readWholeFile;
};

// The history file, its thumbnails folder and the cache index, worked on synchronously.
// Not thread-safe: HistoryStore runs every call on its own executor.
//
// Faults are never reported to callers; they degrade to nothing saved, found or removed. An
// existing file that cannot be read is never replaced or rewritten: only a missing file is
// created, so a transient error cannot wipe the history.
class HistoryFile {
public:
    // Records kept by a compaction, and the count above which an append compacts.
    static constexpr std::size_t kKeptRecords = 1000;
    static constexpr std::size_t kCompactionThreshold = 1100;

    using Access = HistoryFileAccess;

    // `folder` holds "history.jsonl" and "Thumbnails"; the thumbnails folder is created now.
    explicit HistoryFile(std::filesystem::path folder, Access access = {});

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& thumbnails() const { return thumbnails_; }

    // The newest record of exactly this text into this target language code.
    std::optional<HistoryRecord> cached(std::string_view source, std::string_view target);
    // Saves the record at the end; false when nothing was saved.
    bool append(const HistoryRecord& record);
    void deleteRecords(const std::set<Uuid>& ids);
    void clear();
    // Every readable record, oldest first; empty when the file is missing or unreadable.
    std::vector<HistoryRecord> readRecords();
    // Puts removed records back in date order. Records whose id is still in the file are not
    // added twice.
    void reinsert(std::vector<HistoryRecord> records);
    // Replaces the file with the newest kKeptRecords of `records`; returns those.
    std::vector<HistoryRecord> rewrite(std::vector<HistoryRecord> records);
    // Saves a thumbnail under a fresh "<UUID>.jpg" name and returns that name.
    std::optional<std::string> writeThumbnail(std::string_view jpeg);

    std::size_t count() const { return count_; }
    bool indexed() const { return indexed_; }

private:
    // nullopt: the file exists but could not be read.
    std::optional<std::vector<HistoryRecord>> readAll();
    void buildIndexIfNeeded();
    bool appendLine(std::string line);
    // Writes the file; nullopt (and index untouched) when it could not be written.
    std::optional<std::vector<HistoryRecord>> replaceFile(std::vector<HistoryRecord> records);
    void compact();
    void pruneThumbnails(const std::vector<HistoryRecord>& kept);

    std::filesystem::path file_;
    std::filesystem::path thumbnails_;
    Access access_;
    std::map<std::string, Uuid> index_;
    std::size_t count_ = 0;
    bool indexed_ = false;
};

}  // namespace tralune
