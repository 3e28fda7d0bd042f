#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/persistence/AppPaths.h"
#include "core/persistence/AtomicFile.h"
#include "core/persistence/JsonFileDefaults.h"
#include "core/persistence/UserDefaults.h"
#include "core/runtime/Log.h"

namespace tralune {
namespace fs = std::filesystem;
namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tralune-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string slurp(const fs::path& p) {
    return readWholeFile(p).contents;
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const DefaultsDomain kEveryType = {
    {"onboarded", true},
    {"fontSize", std::int64_t{15}},
    {"holdDelay", 0.3},
    {"wholeDouble", 2.0},
    {"provider", std::string("openrouter")},
    {"targets", StringList{"fr", "zh-Hant"}},
    {"models", StringMap{{"openai", "gpt-5-mini"}, {"deepseek", ""}}},
    {"translateShortcut", Bytes{'{', '}', 0, 0xff}},
    {"unicode", std::string("“Tralune” ›…")},
};

TEST(JsonFileDefaults, EveryTypeRoundTripsThroughTheFile) {
    TempDir dir;
    const auto file = dir.path() / "config" / "defaults.json";
    {
        UserDefaults defaults(std::make_unique<JsonFileDefaults>(file));
        for (const auto& [key, value] : kEveryType) defaults.set(key, value);
    }
    UserDefaults reloaded(std::make_unique<JsonFileDefaults>(file));
    EXPECT_EQ(reloaded.storedValues(), kEveryType);
    // A whole double stays a double, not an integer.
    EXPECT_TRUE(std::holds_alternative<double>(*reloaded.object("wholeDouble")));
    // Only the file itself is left behind: no temporary files.
    EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"defaults.json"});
}

TEST(UserDefaults, RegisteredDefaultsAnswerOnlyUntilAValueIsStoredAndAreNeverSaved) {
    TempDir dir;
    const auto file = dir.path() / "defaults.json";
    UserDefaults defaults(std::make_unique<JsonFileDefaults>(file));
    defaults.registerDefaults({{"enabled", true}, {"holdDelay", 0.3}});
    EXPECT_TRUE(defaults.boolean("enabled"));
    EXPECT_FALSE(defaults.hasStoredValue("enabled"));

    defaults.set("enabled", false);
    EXPECT_FALSE(defaults.boolean("enabled"));
    defaults.remove("enabled");
    EXPECT_TRUE(defaults.boolean("enabled")) << "the registered default answers again";

    defaults.set("fontSize", std::int64_t{17});
    UserDefaults reloaded(std::make_unique<JsonFileDefaults>(file));
    EXPECT_EQ(reloaded.storedValues(), (DefaultsDomain{{"fontSize", std::int64_t{17}}}));
    EXPECT_FALSE(reloaded.object("holdDelay"));
}

TEST(UserDefaults, TypedReadsConvertLikeThePlatformDefaults) {
    struct Case {
        DefaultsValue stored;
        bool asBool;
        std::int64_t asInt;
        double asDouble;
        std::optional<std::string> asString;
    };
    const std::vector<Case> cases = {
        {true, true, 1, 1.0, std::nullopt},
        {std::int64_t{0}, false, 0, 0.0, "0"},
        {std::int64_t{-3}, true, -3, -3.0, "-3"},
        {0.75, true, 0, 0.75, "0.75"},
        {std::string("YES"), true, 0, 0.0, "YES"},
        {std::string("true"), true, 0, 0.0, "true"},
        {std::string("no"), false, 0, 0.0, "no"},
        {std::string(" 42abc"), true, 42, 42.0, " 42abc"},
        {std::string("0.5"), false, 0, 0.5, "0.5"},
        {StringList{"x"}, false, 0, 0.0, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        UserDefaults d(std::make_unique<JsonFileDefaults>("/nonexistent/never-written.json"));
        d.registerDefaults({{"k", c.stored}});
        EXPECT_EQ(d.boolean("k"), c.asBool) << "case " << i;
        EXPECT_EQ(d.integer("k"), c.asInt) << "case " << i;
        EXPECT_DOUBLE_EQ(d.number("k"), c.asDouble) << "case " << i;
        EXPECT_EQ(d.string("k"), c.asString) << "case " << i;
    }
    UserDefaults empty(std::make_unique<JsonFileDefaults>("/nonexistent/never-written.json"));
    EXPECT_FALSE(empty.boolean("missing"));
    EXPECT_EQ(empty.integer("missing"), 0);
    EXPECT_FALSE(empty.stringList("missing"));
    EXPECT_FALSE(empty.data("missing"));
}

TEST(JsonFileDefaults, ADamagedFileIsKeptAsideAndNeverOverwritten) {
    const std::vector<std::string> damaged = {
        "{\"onboarded\": {\"bool\": tru",           // cut short
        "[1, 2]",                                   // not an object
        "{\"fontSize\": 15}",                       // untagged value
        "{\"targets\": {\"array\": [\"fr\", 3]}}",  // wrong item type
        "{\"blob\": {\"data\": \"not base64!\"}}",  // bad data
        "{\"x\": {\"colour\": \"blue\"}}",          // unknown tag
        "{\"x\": {\"string\": \"\xff\xfe\"}}",      // not UTF-8
    };
    for (const auto& text : damaged) {
        TempDir dir;
        const auto file = dir.path() / "defaults.json";
        std::ofstream(file) << text;
        const WallTime at =
            std::chrono::sys_days{std::chrono::year{2026} / 12 / 12} + std::chrono::hours(17);
        UserDefaults defaults(std::make_unique<JsonFileDefaults>(file, [at] { return at; }));
        EXPECT_TRUE(defaults.storedValues().empty()) << text;
        const fs::path aside = dir.path() / "defaults.json.corrupt-20261212T170000Z";
        EXPECT_EQ(slurp(aside), text);
        EXPECT_FALSE(fs::exists(file));

        defaults.set("onboarded", true);
        EXPECT_EQ(slurp(aside), text) << "the damaged copy survives the next save";
        EXPECT_TRUE(fs::exists(file));

        // A second damaged file in the same second gets its own name.
        std::ofstream(file, std::ios::trunc) << "garbage";
        UserDefaults again(std::make_unique<JsonFileDefaults>(file, [at] { return at; }));
        EXPECT_EQ(slurp(dir.path() / "defaults.json.corrupt-20261212T170000Z-2"), "garbage");
        EXPECT_EQ(slurp(aside), text);
    }
}

struct LogCapture : LogSink {
    std::vector<std::string> messages;
    void write(const LogRecord& r) override { messages.emplace_back(r.message); }
};

TEST(JsonFileDefaults, AnUnreadableFileIsLeftAloneAndSavesAreRefused) {
    TempDir dir;
    const auto file = dir.path() / "defaults.json";
    const std::string original = "{\"onboarded\": {\"bool\": true}}";
    std::ofstream(file) << original;
    // Root reads every file, so there a folder in the file's place stands for an unreadable one.
    const bool asRoot = ::geteuid() == 0;
    const auto unreadable = asRoot ? dir.path() / "folder.json" : file;
    if (asRoot)
        fs::create_directories(unreadable / "inside");
    else
        fs::permissions(file, fs::perms::none);

    auto log = std::make_shared<LogCapture>();
    logging::addSink(log);
    UserDefaults defaults(std::make_unique<JsonFileDefaults>(unreadable));
    EXPECT_TRUE(defaults.storedValues().empty());
    defaults.set("enabled", false);
    logging::removeSink(log);

    EXPECT_TRUE(std::any_of(log->messages.begin(), log->messages.end(), [](const std::string& m) {
        return m.starts_with("Not saving settings over");
    }));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(slurp(file), original);
    EXPECT_TRUE(fs::is_directory(unreadable / "inside") || !asRoot);
    EXPECT_EQ(entries(dir.path()).size(), asRoot ? 2u : 1u) << "no corrupt copy, no temporary";
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryBehind) {
    TempDir dir;
    const auto file = dir.path() / "defaults.json";
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    // A folder standing where the file should go makes the rename fail after the write.
    const auto blocked = dir.path() / "blocked";
    fs::create_directories(blocked / "child");
    std::string error;
    EXPECT_FALSE(writeFileAtomically(blocked, "new", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"blocked", "defaults.json"}));

    ASSERT_TRUE(writeFileAtomically(file, "new"));
    EXPECT_EQ(slurp(file), "new");
    EXPECT_EQ(readWholeFile(dir.path() / "absent").status, FileRead::Status::missing);
}

TEST(AppPaths, FollowsTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string data, config;
    };
    const std::vector<Case> cases = {
        {{{"HOME", "/home/ada"}}, "/home/ada/.local/share/Tralune", "/home/ada/.config/Tralune"},
        {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/cfg"}},
         "/data/Tralune",
         "/cfg/Tralune"},
        // Relative and empty values are ignored.
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}},
         "/h/.local/share/Tralune",
         "/h/.config/Tralune"},
    };
    for (const auto& c : cases) {
        const auto paths =
            AppPaths::fromEnvironment([&](const std::string& k) -> std::optional<std::string> {
                auto it = c.env.find(k);
                return it == c.env.end() ? std::nullopt : std::optional(it->second);
            });
        EXPECT_EQ(paths.dataDirectory, c.data);
        EXPECT_EQ(paths.configDirectory, c.config);
        EXPECT_EQ(paths.defaultsFile(), fs::path(c.config) / "defaults.json");
    }
}

}  // namespace
}  // namespace tralune
