#include "core/runtime/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace tralune {

namespace {
std::mutex sinksMutex;
std::vector<std::shared_ptr<LogSink>>& sinks() {
    static std::vector<std::shared_ptr<LogSink>> list;
    return list;
}
std::atomic<LogLevel> minimumLevel{LogLevel::info};
}  // namespace

namespace logging {
void addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(sinksMutex);
    sinks().push_back(std::move(sink));
}
void removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(sinksMutex);
    std::erase(sinks(), sink);
}
void setMinimumLevel(LogLevel level) {
    minimumLevel = level;
}
std::string_view levelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::error:
            return "error";
    }
    return "info";
}
}  // namespace logging

void StderrLogSink::write(const LogRecord& r) {
    std::fprintf(stderr, "%.*s [%.*s] %.*s\n", static_cast<int>(logging::levelName(r.level).size()),
                 logging::levelName(r.level).data(), static_cast<int>(r.category.size()),
                 r.category.data(), static_cast<int>(r.message.size()), r.message.data());
}

void Logger::write(LogLevel level, std::string_view message) const {
    if (level < minimumLevel.load()) return;
    const LogRecord record{level, kApplicationId, category_, message};
    std::lock_guard lock(sinksMutex);
    for (auto& sink : sinks()) sink->write(record);
}

}  // namespace tralune
