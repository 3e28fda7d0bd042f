#include "core/persistence/HistoryStore.h"

#include <stdexcept>

namespace tralune {

namespace {
std::unique_ptr<HistoryStore>& sharedStore() {
    static std::unique_ptr<HistoryStore> store;
    return store;
}
}  // namespace

HistoryStore::HistoryStore(std::filesystem::path folder, MainQueue& main,
                           std::unique_ptr<SerialQueue> executor, HistoryFile::Access access)
    : main_(main),
      history_(std::make_unique<HistoryFile>(std::move(folder), std::move(access))),
      executor_(executor ? std::move(executor)
                         : std::make_unique<ThreadSerialQueue>("tralune.history")) {
    file_ = history_->file();
    thumbnails_ = history_->thumbnails();
}

HistoryStore::~HistoryStore() {
    executor_.reset();
}

HistoryStore& HistoryStore::shared() {
    auto& store = sharedStore();
    if (!store) throw std::logic_error("HistoryStore::shared() used before installShared()");
    return *store;
}

void HistoryStore::installShared(std::unique_ptr<HistoryStore> store) {
    sharedStore() = std::move(store);
}

std::optional<std::filesystem::path> HistoryStore::thumbnailPath(const std::string& name) const {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return thumbnails_ / name;
}

void HistoryStore::run(std::function<void(HistoryFile&)> work, std::function<void()> done) {
    runThenHandBack(
        *executor_, main_, [this, work = std::move(work)] { work(*history_); },
        [done = std::move(done)] {
            if (done) done();
        });
}

void HistoryStore::cached(std::string source, std::string target,
                          std::function<void(std::optional<HistoryRecord>)> done) {
    runThenHandBack(
        *executor_, main_,
        [this, source = std::move(source), target = std::move(target)] {
            return history_->cached(source, target);
        },
        std::move(done));
}

void HistoryStore::append(HistoryRecord record, std::function<void()> done) {
    run([record = std::move(record)](HistoryFile& h) { h.append(record); }, std::move(done));
}

void HistoryStore::deleteRecords(std::set<Uuid> ids, std::function<void()> done) {
    run([ids = std::move(ids)](HistoryFile& h) { h.deleteRecords(ids); }, std::move(done));
}

void HistoryStore::clear(std::function<void()> done) {
    run([](HistoryFile& h) { h.clear(); }, std::move(done));
}

void HistoryStore::readRecords(std::function<void(std::vector<HistoryRecord>)> done) {
    runThenHandBack(
        *executor_, main_, [this] { return history_->readRecords(); }, std::move(done));
}

void HistoryStore::reinsert(std::vector<HistoryRecord> records, std::function<void()> done) {
    run([records = std::move(records)](HistoryFile& h) mutable { h.reinsert(std::move(records)); },
        std::move(done));
}

void HistoryStore::writeThumbnail(std::string jpeg,
                                  std::function<void(std::optional<std::string>)> done) {
    runThenHandBack(
        *executor_, main_,
        [this, jpeg = std::move(jpeg)] { return history_->writeThumbnail(jpeg); }, std::move(done));
}

}  // namespace tralune
