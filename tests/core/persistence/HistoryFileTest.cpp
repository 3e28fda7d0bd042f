#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "HistoryTestSupport.h"
#include "core/persistence/AtomicFile.h"
#include "core/persistence/HistoryFile.h"

namespace tralune {
namespace {

namespace fs = std::filesystem;
using testing_support::HistoryTempDir;
using testing_support::makeRecord;

std::string slurp(const fs::path& p) {
    return readWholeFile(p).contents;
}

void spit(const fs::path& p, const std::string& contents) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << contents;
}

std::string lineOf(const HistoryRecord& r) {
    return *encodeHistoryLine(r) + "\n";
}

std::vector<std::string> sources(const std::vector<HistoryRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.source);
    return out;
}

class HistoryFileTest : public ::testing::Test {
protected:
    HistoryTempDir dir;
    HistoryFile history{dir.path()};
};

TEST_F(HistoryFileTest, WithoutAFileFindsNothingAndTheFirstAppendCreatesIt) {
    EXPECT_TRUE(fs::is_directory(history.thumbnails()));
    EXPECT_FALSE(history.cached("Hello", "fr"));
    EXPECT_TRUE(history.readRecords().empty());
    EXPECT_FALSE(fs::exists(history.file()));

    const auto r = makeRecord("Hello");
    EXPECT_TRUE(history.append(r));
    EXPECT_EQ(slurp(history.file()), lineOf(r));
    EXPECT_EQ(history.cached("Hello", "fr"), r);
    EXPECT_EQ(history.count(), 1u);
}

TEST_F(HistoryFileTest, TheNewestRecordOfATextAndTargetWins) {
    const auto first = makeRecord("Hello", "fr", 1);
    auto second = makeRecord("Hello", "fr", 2);
    second.translation = "Salut";
    const auto german = makeRecord("Hello", "de", 3);
    for (const auto& r : {first, second, german}) ASSERT_TRUE(history.append(r));

    EXPECT_EQ(history.cached("Hello", "fr"), second);
    EXPECT_EQ(history.cached("Hello", "de"), german);
    EXPECT_FALSE(history.cached("Hello ", "fr"));
    EXPECT_FALSE(history.cached("Hello", "es"));
    // A fresh store builds the same index from the file.
    HistoryFile reopened(dir.path());
    EXPECT_EQ(reopened.cached("Hello", "fr"), second);
    EXPECT_EQ(reopened.count(), 3u);
}

TEST_F(HistoryFileTest, CompactionKeepsTheNewestThousandAndTheirThumbnails) {
    std::vector<HistoryRecord> all;
    for (int i = 0; i < 1101; ++i) {
        auto r = makeRecord("text " + std::to_string(i), "fr", i);
        r.thumbnail = "thumb-" + std::to_string(i) + ".jpg";
        spit(history.thumbnails() / *r.thumbnail, "jpeg");
        all.push_back(r);
    }
    spit(history.thumbnails() / "orphan.jpg", "jpeg");
    for (int i = 0; i < 1100; ++i) ASSERT_TRUE(history.append(all[i]));
    EXPECT_EQ(history.count(), 1100u);
    EXPECT_TRUE(fs::exists(history.thumbnails() / "orphan.jpg")) << "no compaction yet";

    ASSERT_TRUE(history.append(all[1100]));
    EXPECT_EQ(history.count(), 1000u);
    const auto kept = history.readRecords();
    ASSERT_EQ(kept.size(), 1000u);
    EXPECT_EQ(kept.front(), all[101]);
    EXPECT_EQ(kept.back(), all[1100]);
    EXPECT_FALSE(history.cached("text 100", "fr"));
    EXPECT_EQ(history.cached("text 101", "fr"), all[101]);

    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(history.thumbnails())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1000u);
    EXPECT_FALSE(fs::exists(history.thumbnails() / "thumb-100.jpg"));
    EXPECT_TRUE(fs::exists(history.thumbnails() / "thumb-101.jpg"));
    EXPECT_FALSE(fs::exists(history.thumbnails() / "orphan.jpg"));
}

TEST_F(HistoryFileTest, DamagedLinesAreSkippedAndGoAtTheNextRewrite) {
    const auto a = makeRecord("a", "fr", 1);
    const auto b = makeRecord("b", "fr", 2);
    const auto c = makeRecord("c", "fr", 3);
    spit(history.file(), lineOf(a) + "{\"id\": oops\n\n" + lineOf(b) + lineOf(c));
    EXPECT_EQ(sources(history.readRecords()), (std::vector<std::string>{"a", "b", "c"}));

    history.deleteRecords({c.id});
    EXPECT_EQ(slurp(history.file()), lineOf(a) + lineOf(b));
}

TEST_F(HistoryFileTest, DeletingAnUnknownIdLeavesTheFileByteForByte) {
    const std::string contents = lineOf(makeRecord("a")) + "not json\n" + lineOf(makeRecord("b"));
    spit(history.file(), contents);
    history.deleteRecords({Uuid::random()});
    EXPECT_EQ(slurp(history.file()), contents);
}

TEST_F(HistoryFileTest, ReinsertPutsDeletedRecordsBackInDateOrder) {
    std::vector<HistoryRecord> all;
    for (int i = 0; i < 5; ++i) {
        auto r = makeRecord("text " + std::to_string(i), "fr", i * 10);
        r.thumbnail = "t" + std::to_string(i) + ".jpg";
        spit(history.thumbnails() / *r.thumbnail, "jpeg");
        all.push_back(r);
        ASSERT_TRUE(history.append(r));
    }
    history.deleteRecords({all[1].id, all[3].id});
    EXPECT_EQ(sources(history.readRecords()),
              (std::vector<std::string>{"text 0", "text 2", "text 4"}));
    EXPECT_FALSE(history.cached("text 3", "fr"));

    history.reinsert({all[3], all[1]});
    EXPECT_EQ(history.readRecords(), all);
    EXPECT_EQ(history.cached("text 3", "fr"), all[3]);
    EXPECT_TRUE(fs::exists(history.thumbnails() / "t1.jpg"));
    EXPECT_TRUE(fs::exists(history.thumbnails() / "t3.jpg"));

    history.reinsert({all[3]});  // a second undo adds nothing
    EXPECT_EQ(history.readRecords(), all);
}

TEST_F(HistoryFileTest, ClearRemovesRecordsAndThumbnails) {
    auto r = makeRecord("a");
    r.thumbnail = *history.writeThumbnail("jpeg bytes");
    EXPECT_EQ(r.thumbnail->size(), 40u);
    EXPECT_EQ(slurp(history.thumbnails() / *r.thumbnail), "jpeg bytes");
    ASSERT_TRUE(history.append(r));

    history.clear();
    EXPECT_FALSE(fs::exists(history.file()));
    EXPECT_TRUE(fs::is_directory(history.thumbnails()));
    EXPECT_TRUE(fs::is_empty(history.thumbnails()));
    EXPECT_FALSE(history.cached("a", "fr"));
    EXPECT_EQ(history.count(), 0u);
    ASSERT_TRUE(history.append(makeRecord("b")));
    EXPECT_EQ(history.readRecords().size(), 1u);
}

TEST_F(HistoryFileTest, LinesFromOtherWritersAreRewrittenCanonicallyNotDropped) {
    const auto a = makeRecord("a", "fr", 1);
    const std::string foreign =
        R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","date":"2026-12-10T13:44:18.250+02:00","key":")" +
        HistoryRecord::keyFor("b", "fr") +
        R"(","source":"b","target":"fr","translation":"B","provider":"deepseek","model":"m","extra":1})";
    spit(history.file(), lineOf(a) + foreign + "\n");
    history.deleteRecords({a.id});
    const std::string rewritten = slurp(history.file());
    EXPECT_NE(rewritten.find(
                  R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":"2026-12-10T11:44:18Z")"),
              std::string::npos)
        << rewritten;
    EXPECT_TRUE(history.cached("b", "fr"));
}

// An append cut short leaves a partial last line; the next append must not be glued to it.
TEST(HistoryFileDamage, AnAppendAfterALineCutAtAnyByteIsReadable) {
    const auto a = makeRecord("first", "fr", 1);
    const auto b = makeRecord("second, with “quotes” and ünïcode", "fr", 2);
    const auto cut = makeRecord("third", "fr", 3);
    const std::string intact = lineOf(a) + lineOf(b);
    const std::string last = lineOf(cut);
    for (std::size_t length = 0; length < last.size(); ++length) {
        HistoryTempDir dir;
        spit(dir.path() / "history.jsonl", intact + last.substr(0, length));
        HistoryFile history(dir.path());
        const auto before = history.readRecords();
        ASSERT_GE(before.size(), 2u) << length;
        EXPECT_EQ(before[0], a);
        EXPECT_EQ(before[1], b);

        const auto next = makeRecord("fourth", "fr", 4);
        ASSERT_TRUE(history.append(next)) << length;
        const auto after = history.readRecords();
        ASSERT_GE(after.size(), 3u) << length;
        EXPECT_EQ(after[0], a) << length;
        EXPECT_EQ(after[1], b) << length;
        EXPECT_EQ(after.back(), next) << length;
        EXPECT_EQ(history.cached("fourth", "fr"), next) << length;
        EXPECT_EQ(slurp(dir.path() / "history.jsonl").back(), '\n');
    }
}

// A history that exists but cannot be read is never replaced: not by the first append, not by
// a delete, a reinsert or a compaction.
class UnreadableHistory : public ::testing::Test {
protected:
    HistoryTempDir dir;
    bool failReads = false;
    int reads = 0;
    HistoryFile history{dir.path(), HistoryFile::Access{[this](const fs::path& p) {
                            ++reads;
                            if (failReads) {
                                return FileRead{FileRead::Status::unreadable, {}, "I/O error"};
                            }
                            return readWholeFile(p);
                        }}};
};

TEST_F(UnreadableHistory, KeepsItsBytesThroughEveryOperation) {
    const auto a = makeRecord("a", "fr", 1);
    const auto b = makeRecord("b", "fr", 2);
    const std::string contents = lineOf(a) + lineOf(b);
    spit(history.file(), contents);
    failReads = true;

    EXPECT_FALSE(history.cached("a", "fr"));
    EXPECT_TRUE(history.readRecords().empty());
    history.deleteRecords({a.id});
    EXPECT_EQ(slurp(history.file()), contents);
    history.reinsert({makeRecord("c", "fr", 0)});
    EXPECT_EQ(slurp(history.file()), contents);

    // The file itself is still writable: the line goes at the end, nothing before it is lost.
    const auto c = makeRecord("c", "fr", 3);
    EXPECT_TRUE(history.append(c));
    EXPECT_EQ(slurp(history.file()), contents + lineOf(c));

    failReads = false;
    EXPECT_EQ(history.cached("c", "fr"), c);
    EXPECT_EQ(history.count(), 3u);
}

TEST_F(UnreadableHistory, ACompactionThatCannotReadLeavesFileAndThumbnails) {
    std::string contents;
    for (int i = 0; i < 1100; ++i) contents += lineOf(makeRecord("t" + std::to_string(i), "fr", i));
    spit(history.file(), contents);
    ASSERT_TRUE(history.append(makeRecord("x", "fr", 2000)));  // builds the index: 1101, compacts
    ASSERT_EQ(history.count(), 1000u);

    for (int i = 0; i < 100; ++i) ASSERT_TRUE(history.append(makeRecord("y" + std::to_string(i))));
    const std::string full = slurp(history.file());
    failReads = true;
    const auto last = makeRecord("z");
    ASSERT_TRUE(history.append(last));  // 1101 → would compact, but the file cannot be read
    EXPECT_EQ(slurp(history.file()), full + lineOf(last));
}

TEST_F(UnreadableHistory, AMissNeverReadsTheFile) {
    ASSERT_TRUE(history.append(makeRecord("a")));
    const int afterIndex = reads;
    EXPECT_FALSE(history.cached("nothing like it", "fr"));
    EXPECT_FALSE(history.cached("a", "de"));
    EXPECT_EQ(reads, afterIndex);
    EXPECT_TRUE(history.cached("a", "fr"));
    EXPECT_EQ(reads, afterIndex + 1);
}

TEST(HistoryFileFaults, SomethingElseInTheFilesPlaceSavesNothing) {
    HistoryTempDir dir;
    HistoryFile history(dir.path());
    fs::create_directory(history.file());
    spit(history.file() / "keep", "x");
    EXPECT_FALSE(history.append(makeRecord("a")));
    history.deleteRecords({Uuid::random()});
    history.reinsert({makeRecord("b")});
    EXPECT_TRUE(fs::is_directory(history.file()));
    EXPECT_EQ(slurp(history.file() / "keep"), "x");
}

// Runs `work` without the right to override file permissions: as is, or in a child process
// turned into "nobody" when the tests run as root. Returns what `work` returned.
int withoutPrivileges(const std::function<int()>& work) {
    if (::geteuid() != 0) return work();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 101;
    return WEXITSTATUS(status);
}

// A history file the user cannot write (read-only) or cannot even read, in a folder where
// replacing it would be possible: every operation leaves its bytes alone.
TEST(HistoryFileFaults, AFileWithoutPermissionsKeepsItsBytes) {
    for (const auto mode : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                            fs::perms::none}) {
        HistoryTempDir dir;
        fs::permissions(dir.path(), fs::perms::all);
        const auto file = dir.path() / "history.jsonl";
        const auto a = makeRecord("a");
        const std::string contents = lineOf(a) + lineOf(makeRecord("b"));
        spit(file, contents);
        fs::permissions(file, mode);

        const int failures = withoutPrivileges([&] {
            HistoryFile history(dir.path());
            int failed = 0;
            if (history.append(makeRecord("c"))) failed |= 1;
            history.deleteRecords({Uuid::random()});
            history.reinsert({makeRecord("d")});
            if (mode == fs::perms::none) {
                history.deleteRecords({a.id});
                if (history.cached("a", "fr")) failed |= 2;
            }
            return failed;
        });
        EXPECT_EQ(failures, 0) << static_cast<int>(mode);
        fs::permissions(file, fs::perms::owner_read);
        EXPECT_EQ(slurp(file), contents) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace tralune
