#include "core/persistence/HistoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/runtime/Log.h"

namespace tralune {

namespace fs = std::filesystem;

namespace {
const Logger& log() {
    static const Logger logger("history");
    return logger;
}

// Calls `f(line)` for the lines holding `needle`, last first, until it returns true. Blocks of
// whole lines are searched from the end with memmem, which skips through text far faster than
// looking at it line by line; only the few matching lines are ever decoded.
template <class F>
void forEachLineContaining(std::string_view text, std::string_view needle, F f) {
    constexpr std::size_t kBlock = 64 * 1024;
    std::size_t end = text.size();
    std::vector<std::string_view> lines;
    while (end > 0) {
        std::size_t begin = end > kBlock ? end - kBlock : 0;
        if (begin > 0) {
            const std::size_t cut = text.rfind('\n', begin - 1);
            begin = cut == std::string_view::npos ? 0 : cut + 1;
        }
        lines.clear();
        for (std::size_t from = begin; from < end;) {
            const void* hit =
                ::memmem(text.data() + from, end - from, needle.data(), needle.size());
            if (!hit) break;
            const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
            const std::size_t cut = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
            const std::size_t lineBegin = cut == std::string_view::npos ? 0 : cut + 1;
            std::size_t lineEnd = text.find('\n', at);
            if (lineEnd == std::string_view::npos || lineEnd > end) lineEnd = end;
            lines.push_back(text.substr(lineBegin, lineEnd - lineBegin));
            from = lineEnd;
        }
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (f(*it)) return;
        }
        end = begin;
    }
}

std::vector<HistoryRecord> decodeAll(std::string_view text) {
    std::vector<HistoryRecord> records;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        if (end > begin) {
            if (auto r = decodeHistoryLine(text.substr(begin, end - begin))) {
                records.push_back(std::move(*r));
            }
        }
        begin = end + 1;
    }
    return records;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

HistoryFile::HistoryFile(fs::path folder, Access access)
    : file_(folder / "history.jsonl"),
      thumbnails_(folder / "Thumbnails"),
      access_(std::move(access)) {
    std::error_code ec;
    fs::create_directories(thumbnails_, ec);
}

std::optional<std::vector<HistoryRecord>> HistoryFile::readAll() {
    FileRead read = access_.read(file_);
    switch (read.status) {
        case FileRead::Status::missing:
            return std::vector<HistoryRecord>{};
        case FileRead::Status::unreadable:
            log().error("cannot read the history: " + read.error);
            return std::nullopt;
        case FileRead::Status::ok:
            break;
    }
    return decodeAll(read.contents);
}

std::vector<HistoryRecord> HistoryFile::readRecords() {
    auto records = readAll();
    return records ? std::move(*records) : std::vector<HistoryRecord>{};
}

void HistoryFile::buildIndexIfNeeded() {
    if (indexed_) return;
    // An unreadable file leaves the index unbuilt, to be tried again by the next operation.
    auto records = readAll();
    if (!records) return;
    index_.clear();
    for (const auto& r : *records) index_[r.key] = r.id;
    count_ = records->size();
    indexed_ = true;
}

std::optional<HistoryRecord> HistoryFile::cached(std::string_view source, std::string_view target) {
    buildIndexIfNeeded();
    const auto found = index_.find(HistoryRecord::keyFor(source, target));
    if (found == index_.end()) return std::nullopt;
    const std::string& key = found->first;
    const Uuid id = found->second;

    const FileRead read = access_.read(file_);
    if (read.status != FileRead::Status::ok) return std::nullopt;
    std::optional<HistoryRecord> result;
    forEachLineContaining(read.contents, key, [&](std::string_view line) {
        auto r = decodeHistoryLine(line);
        if (!r || r->id != id) return false;
        result = std::move(r);
        return true;
    });
    return result;
}

bool HistoryFile::append(const HistoryRecord& record) {
    buildIndexIfNeeded();
    auto line = encodeHistoryLine(record);
    if (!line) {
        log().error("cannot encode a history record; it is not saved");
        return false;
    }
    line->push_back('\n');
    if (!appendLine(std::move(*line))) return false;
    if (!indexed_) return true;  // the next index build reads the new line from the file
    index_[record.key] = record.id;
    ++count_;
    if (count_ > kCompactionThreshold) compact();
    return true;
}

bool HistoryFile::appendLine(std::string line) {
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            log().error("cannot open " + file_.string() + ": " + std::strerror(errno));
            return false;
        }
        std::string error;
        if (!writeFileAtomically(file_, line, &error)) {
            log().error("cannot create the history: " + error);
            return false;
        }
        return true;
    }
    // An append cut short earlier (crash, full disk) leaves the file without its final line
    // feed; without one the new line would be glued onto the damaged one and lost with it.
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && info.st_size > 0) {
        char last = 0;
        ok = ::pread(fd, &last, 1, info.st_size - 1) == 1;
        if (ok && last != '\n') line.insert(line.begin(), '\n');
    }
    ok = ok && writeAll(fd, line);
    const int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) log().error("cannot append to " + file_.string() + ": " + std::strerror(savedErrno));
    return ok;
}

std::optional<std::vector<HistoryRecord>> HistoryFile::replaceFile(
    std::vector<HistoryRecord> records) {
    if (records.size() > kKeptRecords) {
        records.erase(records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(records.size() - kKeptRecords));
    }
    std::string contents;
    std::vector<HistoryRecord> kept;
    kept.reserve(records.size());
    for (auto& r : records) {
        auto line = encodeHistoryLine(r);
        if (!line) continue;
        contents += *line;
        contents += '\n';
        kept.push_back(std::move(r));
    }
    // Renaming over a file needs only a writable folder; a history the user made read-only
    // stays as it is, like an append to it.
    if (::access(file_.c_str(), W_OK) != 0 && errno != ENOENT) {
        log().error("cannot rewrite " + file_.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string error;
    if (!writeFileAtomically(file_, contents, &error)) {
        log().error("cannot rewrite the history: " + error);
        return std::nullopt;
    }
    index_.clear();
    for (const auto& r : kept) index_[r.key] = r.id;
    count_ = kept.size();
    indexed_ = true;
    return kept;
}

std::vector<HistoryRecord> HistoryFile::rewrite(std::vector<HistoryRecord> records) {
    auto kept = replaceFile(std::move(records));
    return kept ? std::move(*kept) : std::vector<HistoryRecord>{};
}

void HistoryFile::compact() {
    auto records = readAll();
    if (!records) return;
    // Thumbnails go only once the file without their records is safely on disk.
    if (auto kept = replaceFile(std::move(*records))) pruneThumbnails(*kept);
}

void HistoryFile::pruneThumbnails(const std::vector<HistoryRecord>& kept) {
    std::set<std::string> names;
    for (const auto& r : kept) {
        if (r.thumbnail) names.insert(*r.thumbnail);
    }
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(thumbnails_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!names.contains(it->path().filename().string())) doomed.push_back(it->path());
    }
    for (const auto& path : doomed) fs::remove(path, ec);
}

void HistoryFile::deleteRecords(const std::set<Uuid>& ids) {
    auto records = readAll();
    if (!records) return;
    const auto before = records->size();
    std::erase_if(*records, [&](const HistoryRecord& r) { return ids.contains(r.id); });
    if (records->size() != before) replaceFile(std::move(*records));
}

void HistoryFile::clear() {
    std::error_code fileError;
    fs::remove(file_, fileError);
    std::error_code ec;
    fs::remove_all(thumbnails_, ec);
    fs::create_directories(thumbnails_, ec);
    index_.clear();
    count_ = 0;
    // If the file could not be removed, what is left in it is indexed again next time.
    indexed_ = !fileError;
    if (fileError) log().error("cannot remove the history: " + fileError.message());
}

void HistoryFile::reinsert(std::vector<HistoryRecord> records) {
    auto all = readAll();
    if (!all) return;
    std::set<Uuid> present;
    for (const auto& r : *all) present.insert(r.id);
    for (auto& r : records) {
        if (present.insert(r.id).second) all->push_back(std::move(r));
    }
    std::stable_sort(all->begin(), all->end(), [](const HistoryRecord& a, const HistoryRecord& b) {
        return a.date < b.date;
    });
    replaceFile(std::move(*all));
}

std::optional<std::string> HistoryFile::writeThumbnail(std::string_view jpeg) {
    std::string name = Uuid::random().string() + ".jpg";
    std::string error;
    if (!writeFileAtomically(thumbnails_ / name, jpeg, &error)) {
        log().error("cannot save a thumbnail: " + error);
        return std::nullopt;
    }
    return name;
}

}  // namespace tralune
