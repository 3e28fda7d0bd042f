#include "core/translation/EventStreamParser.h"

namespace tralune {

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";
}

bool EventStreamParser::feed(std::string_view bytes) {
    if (failed_) return false;
    std::size_t i = 0;
    // The BOM may arrive split over several chunks; hold its bytes until it is decided.
    while (atStart_ && i < bytes.size()) {
        if (bytes[i] == kBom[bomMatched_]) {
            ++bomMatched_;
            ++i;
            if (bomMatched_ == kBom.size()) atStart_ = false;
            continue;
        }
        atStart_ = false;
        line_.append(kBom.substr(0, bomMatched_));
    }
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (pendingCR_) {
            pendingCR_ = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            pendingCR_ = c == '\r';
            processLine(line_);
            line_.clear();
            if (failed_) return false;
            continue;
        }
        // Copy the run of ordinary bytes at once.
        std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = bytes.size();
        if (line_.size() + (end - i) > kMaxLineLength) {
            failed_ = true;
            line_.clear();
            data_.clear();
            return false;
        }
        line_.append(bytes.substr(i, end - i));
        i = end - 1;
    }
    return true;
}

bool EventStreamParser::finish() {
    if (failed_) return false;
    if (atStart_ && bomMatched_ > 0) line_.append(kBom.substr(0, bomMatched_));
    atStart_ = false;
    if (!line_.empty()) {
        processLine(line_);
        line_.clear();
    }
    dispatch();
    return true;
}

void EventStreamParser::processLine(std::string_view line) {
    if (line.empty()) {
        dispatch();
        return;
    }
    if (line.front() == ':') return;  // comment
    std::string_view field = line;
    std::string_view value;
    if (auto colon = line.find(':'); colon != std::string_view::npos) {
        field = line.substr(0, colon);
        value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    }
    if (field == "data") {
        if (data_.size() + value.size() + 1 > kMaxLineLength) {
            failed_ = true;
            data_.clear();
            return;
        }
        data_.append(value);
        data_.push_back('\n');
        hasData_ = true;
    } else if (field == "event") {
        type_.assign(value);
    } else if (field == "id") {
        if (value.find('\0') == std::string_view::npos) lastId_.assign(value);
    }
    // "retry" and unknown fields are ignored.
}

void EventStreamParser::dispatch() {
    if (failed_) return;
    if (!hasData_) {
        type_.clear();
        return;
    }
    ServerSentEvent event;
    event.data = std::move(data_);
    if (!event.data.empty() && event.data.back() == '\n') event.data.pop_back();
    event.type = std::move(type_);
    event.id = lastId_;
    data_.clear();
    type_.clear();
    hasData_ = false;
    onEvent_(std::move(event));
}

}  // namespace tralune
