#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/IsoDate.h"
#include "core/runtime/Uuid.h"

namespace tralune {

// One saved translation: one line of the history file. Languages and providers are kept as the
// codes the file holds ("fr", "openrouter"), so a record from a newer or older release whose
// language or provider this build does not know still reads, lists and survives rewrites.
struct HistoryRecord {
    Uuid id;
    DateSeconds date;
    std::string key;  // HistoryRecord::keyFor(source, target)
    std::optional<std::string> app;
    std::string source;
    std::optional<std::string> sourceLanguage;
    std::string target;  // the target language's code
    std::string translation;
    std::string provider;  // the provider's raw value
    std::string model;
    std::optional<std::string> thumbnail;  // file name in the thumbnails folder

    // The cache key of a text and a target language code: the first 12 bytes of the SHA-256 of
    // "<target>\x01<source>", as 24 lower-case hex digits. The text is taken exactly as given.
    static std::string keyFor(std::string_view source, std::string_view target);

    bool operator==(const HistoryRecord&) const = default;
};

// One compact JSON object, without the line feed, keys in field order, absent optionals left
// out. nullopt when the record cannot be written (text that is not UTF-8, a date out of range).
std::optional<std::string> encodeHistoryLine(const HistoryRecord& record);

// Reads a line written by any release: unknown keys are ignored, ids in either case, dates with
// fractional seconds or a time-zone offset. nullopt when a required key is missing or malformed.
std::optional<HistoryRecord> decodeHistoryLine(std::string_view line);

}  // namespace tralune
