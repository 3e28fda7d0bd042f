#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/persistence/HistoryRecord.h"
#include "core/runtime/IsoDate.h"
#include "core/runtime/Uuid.h"

namespace tralune {
namespace {

using std::chrono::seconds;

TEST(HistoryRecordKey, IsTheTruncatedSha256OfTargetAndExactText) {
    EXPECT_EQ(HistoryRecord::keyFor("abc", "en"), "c80d3c4c000779fbb98f7fbf");
    const auto fr = HistoryRecord::keyFor("Hello", "fr");
    EXPECT_EQ(fr.size(), 24u);
    EXPECT_NE(fr, HistoryRecord::keyFor("Hello", "de"));
    EXPECT_NE(fr, HistoryRecord::keyFor("Hello ", "fr"));
    EXPECT_NE(fr, HistoryRecord::keyFor("hello", "fr"));
    // The separator keeps "a"+"bc" and "ab"+"c" apart.
    EXPECT_NE(HistoryRecord::keyFor("bc", "a"), HistoryRecord::keyFor("c", "ab"));
}

HistoryRecord fullRecord() {
    HistoryRecord r;
    r.id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    r.date = *parseIsoDate("2026-12-10T11:44:18Z");
    r.key = HistoryRecord::keyFor("Grüße “dich”\n", "en");
    r.app = "Mail";
    r.source = "Grüße “dich”\n";
    r.sourceLanguage = "de";
    r.target = "en";
    r.translation = "Greetings \"you\"";
    r.provider = "openai";
    r.model = "gpt-5-mini";
    r.thumbnail = "0B6E2B50-1C4D-4C55-A5B6-3E3F1D7C9A10.jpg";
    return r;
}

TEST(HistoryRecordCoding, WritesOneCompactLineInFieldOrderAndReadsItBack) {
    const auto r = fullRecord();
    const auto line = encodeHistoryLine(r);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->find('\n'), std::string::npos);
    EXPECT_EQ(
        line->rfind(
            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":"2026-12-10T11:44:18Z",)", 0),
        0u)
        << *line;
    std::vector<std::string> keys;
    const auto object = nlohmann::ordered_json::parse(*line);
    for (auto& [k, v] : object.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "date", "key", "app", "source",
                                              "sourceLanguage", "target", "translation", "provider",
                                              "model", "thumbnail"}));
    EXPECT_EQ(decodeHistoryLine(*line), r);
}

TEST(HistoryRecordCoding, LeavesAbsentOptionalKeysOut) {
    auto r = fullRecord();
    r.app.reset();
    r.sourceLanguage.reset();
    r.thumbnail.reset();
    const auto line = encodeHistoryLine(r);
    ASSERT_TRUE(line);
    for (const char* key : {"\"app\"", "\"sourceLanguage\"", "\"thumbnail\""}) {
        EXPECT_EQ(line->find(key), std::string::npos) << key;
    }
    const auto back = decodeHistoryLine(*line);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->app);
    EXPECT_FALSE(back->sourceLanguage);
    EXPECT_FALSE(back->thumbnail);
    EXPECT_EQ(*back, r);
}

TEST(HistoryRecordCoding, RefusesTextThatIsNotUtf8) {
    auto r = fullRecord();
    r.source = "broken \xC3";
    EXPECT_FALSE(encodeHistoryLine(r));
}

TEST(HistoryRecordCoding, ReadsWhatOtherWritersProduce) {
    const std::string base =
        R"("key":"k","source":"s","target":"fr","translation":"t","provider":"openai","model":"m")";
    struct Case {
        const char* name;
        std::string line;
        const char* canonicalDate;
    };
    const std::vector<Case> readable = {
        {"lower-case id",
         R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","date":"2026-12-10T11:44:18Z",)" + base +
             "}",
         "2026-12-10T11:44:18Z"},
        {"fractional seconds",
         R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":"2026-12-10T11:44:18.987Z",)" +
             base + "}",
         "2026-12-10T11:44:18Z"},
        {"offset",
         R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":"2026-12-10T13:44:18+02:00",)" +
             base + "}",
         "2026-12-10T11:44:18Z"},
        {"unknown keys and null optional",
         R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":"2026-12-10T11:44:18Z","favourite":true,"app":null,)" +
             base + "}",
         "2026-12-10T11:44:18Z"},
    };
    for (const auto& c : readable) {
        const auto r = decodeHistoryLine(c.line);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->id.string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F") << c.name;
        EXPECT_EQ(formatIsoDate(r->date), c.canonicalDate) << c.name;
        const auto again = encodeHistoryLine(*r);
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(decodeHistoryLine(*again), r) << c.name;
    }

    const std::string id = R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)";
    const std::string date = R"("date":"2026-12-10T11:44:18Z",)";
    const std::vector<std::pair<const char*, std::string>> unreadable = {
        {"not json", "{\"id\":"},
        {"not an object", "[1,2]"},
        {"missing model",
         "{" + id + date +
             R"("key":"k","source":"s","target":"fr","translation":"t","provider":"p"})"},
        {"id not a uuid", R"({"id":"42",)" + date + base + "}"},
        {"date without zone", "{" + id + R"("date":"2026-12-10T11:44:18",)" + base + "}"},
        {"source not a string",
         "{" + id + date +
             R"("key":"k","source":1,"target":"fr","translation":"t","provider":"p","model":"m"})"},
        {"thumbnail not a string", "{" + id + date + base + R"(,"thumbnail":7})"},
    };
    for (const auto& [name, line] : unreadable) EXPECT_FALSE(decodeHistoryLine(line)) << name;
}

TEST(IsoDate, WritesUtcWholeSecondsAndReadsCommonVariants) {
    using namespace std::chrono;
    const DateSeconds when =
        sys_days(2026y / December / 10) + hours(11) + minutes(44) + seconds(18);
    EXPECT_EQ(formatIsoDate(when), "2026-12-10T11:44:18Z");
    EXPECT_EQ(formatIsoDate(DateSeconds(seconds(0))), "1970-01-01T00:00:00Z");
    const std::vector<std::pair<const char*, std::optional<DateSeconds>>> cases = {
        {"2026-12-10T11:44:18Z", when},          {"2026-12-10t11:44:18z", when},
        {"2026-12-10T11:44:18.5Z", when},        {"2026-12-10T06:44:18-05:00", when},
        {"2026-12-10T17:14:18+0530", when},      {"2026-12-10T12:44:18+01", when},
        {"2026-12-10 11:44:18Z", std::nullopt},  {"2026-02-30T11:44:18Z", std::nullopt},
        {"2026-12-10T24:00:00Z", std::nullopt},  {"2026-12-10T11:44:18.Z", std::nullopt},
        {"2026-12-10T11:44:18Z ", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseIsoDate(text), expected) << text;
}

TEST(Uuid, IsRandomVersion4AndWrittenUpperCase) {
    const auto a = Uuid::random();
    const auto b = Uuid::random();
    EXPECT_NE(a, b);
    const std::string s = a.string();
    ASSERT_EQ(s.size(), 36u);
    EXPECT_EQ(s[14], '4');
    EXPECT_NE(std::string("89AB").find(s[19]), std::string::npos);
    EXPECT_EQ(s.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(Uuid::parse(s), a);
    for (const char* bad :
         {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
          "E621E1F8-C36C-495A-93FC_0C247A3E6E5F"}) {
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace tralune
