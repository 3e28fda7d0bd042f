#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/runtime/Base64.h"
#include "core/runtime/DynamicLibrary.h"
#include "core/runtime/Log.h"
#include "core/runtime/Texts.h"

namespace tralune {
namespace {

TEST(Base64, RoundTripsAndRejectsMalformedText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64Encode(bytes), encoded);
        auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, bytes);
    }
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zm9", "Zm=v"}) {
        EXPECT_FALSE(base64Decode(bad)) << bad;
    }
}

TEST(DynamicLibrary, NamesWhatCannotBeLoadedOrFound) {
    std::string error;
    EXPECT_FALSE(DynamicLibrary::open("libtralune-absent.so.0", error));
    EXPECT_NE(error.find("libtralune-absent.so.0 could not be loaded"), std::string::npos) << error;

    const auto libc = DynamicLibrary::open("libc.so.6", error);
    ASSERT_TRUE(libc);
    decltype(&::strlen) length = nullptr;
    int (*absent)() = nullptr;
    int (*alsoAbsent)() = nullptr;
    std::string missing;
    libc->bind(length, "strlen", missing);
    libc->bind(absent, "tralune_absent_one", missing);
    libc->bind(alsoAbsent, "tralune_absent_two", missing);
    ASSERT_TRUE(length);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_FALSE(absent);
    EXPECT_EQ(missing, "tralune_absent_one, tralune_absent_two");
}

TEST(Texts, LooksUpTheSourceTextAndFillsNumberedArguments) {
    EXPECT_EQ(localized("Try Again"), "Try Again");
    EXPECT_EQ(localizedFormat("%1 of %2", {3LL, 12LL}), "3 of 12");
    EXPECT_EQ(localizedFormat("Already %1", {std::string("Français")}), "Already Français");
    EXPECT_EQ(localizedFormat("100%", {1LL}), "100%");
    EXPECT_EQ(localizedFormat("%3 missing", {1LL}), "%3 missing");

    setTextCatalogue([](std::string_view s) -> std::optional<std::string> {
        if (s == "%1 of %2") return std::string("%2 dont %1");
        return std::nullopt;
    });
    EXPECT_EQ(localizedFormat("%1 of %2", {3LL, 12LL}), "12 dont 3");
    EXPECT_EQ(localized("Close"), "Close");
    setTextCatalogue(nullptr);
}

struct CaptureSink : LogSink {
    std::vector<std::string> lines;
    void write(const LogRecord& r) override {
        lines.push_back(std::string(r.subsystem) + " " + std::string(logging::levelName(r.level)) +
                        " [" + std::string(r.category) + "] " + std::string(r.message));
    }
};

TEST(Logger, WritesCategoryAndLevelToSinksAboveTheMinimum) {
    auto sink = std::make_shared<CaptureSink>();
    logging::addSink(sink);
    Logger popup("popup");
    popup.debug("hidden at info level");
    popup.info("popup closed");
    Logger("input").error("tap disabled");
    logging::setMinimumLevel(LogLevel::debug);
    popup.debug("now visible");
    logging::setMinimumLevel(LogLevel::info);
    logging::removeSink(sink);
    popup.info("after removal");
    EXPECT_EQ(sink->lines,
              (std::vector<std::string>{"app.tralune.Tralune info [popup] popup closed",
                                        "app.tralune.Tralune error [input] tap disabled",
                                        "app.tralune.Tralune debug [popup] now visible"}));
}

}  // namespace
}  // namespace tralune
