#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/persistence/HistoryFile.h"
#include "core/persistence/HistoryRecord.h"
#include "core/runtime/MainQueue.h"
#include "core/runtime/SerialQueue.h"

namespace tralune {

// The saved translations, doubling as a cache. Every operation runs on the store's own serial
// executor, one at a time, and hands its result (or its completion) back to the main queue;
// callers on the main thread never wait. Faults never reach callers: they save, find or remove
// nothing (see HistoryFile).
class HistoryStore {
public:
    // `folder` holds "history.jsonl" and "Thumbnails". Without an executor the store starts its
    // own worker thread, "tralune.history".
    HistoryStore(std::filesystem::path folder, MainQueue& main,
                 std::unique_ptr<SerialQueue> executor = nullptr, HistoryFile::Access access = {});
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // The one store of the process. The program installs it at start, in the data directory;
    // using it before that is a programming error (std::logic_error).
    static HistoryStore& shared();
    static void installShared(std::unique_ptr<HistoryStore> store);

    // Never change after creation; readable from any thread without waiting.
    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& thumbnails() const { return thumbnails_; }
    // Where a record's thumbnail lives; nullopt for a name that would leave the folder.
    std::optional<std::filesystem::path> thumbnailPath(const std::string& name) const;

    void cached(std::string source, std::string target,
                std::function<void(std::optional<HistoryRecord>)> done);
    void append(HistoryRecord record, std::function<void()> done = {});
    // "delete" in the file's vocabulary; the word is taken in C++.
    void deleteRecords(std::set<Uuid> ids, std::function<void()> done = {});
    void clear(std::function<void()> done = {});
    void readRecords(std::function<void(std::vector<HistoryRecord>)> done);
    void reinsert(std::vector<HistoryRecord> records, std::function<void()> done = {});
    // Saves a thumbnail JPEG under a fresh name, in order with the other operations, so that
    // the record naming it can be appended right after.
    void writeThumbnail(std::string jpeg, std::function<void(std::optional<std::string>)> done);

private:
    void run(std::function<void(HistoryFile&)> work, std::function<void()> done);

    std::filesystem::path file_;
    std::filesystem::path thumbnails_;
    MainQueue& main_;
    std::unique_ptr<HistoryFile> history_;  // touched only on the executor
    // Destroyed first: queued work still finishes while history_ exists.
    std::unique_ptr<SerialQueue> executor_;
};

}  // namespace tralune
