#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tralune {

inline constexpr std::string_view kApplicationId = "app.tralune.Tralune";

enum class LogLevel { debug, info, error };

struct LogRecord {
    LogLevel level;
    std::string_view subsystem;
    std::string_view category;
    std::string_view message;
};

// Where diagnostics go: the system log, stderr, or a test's capture. Never the user.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

// Writes "<level> [<category>] <message>" lines to standard error.
class StderrLogSink final : public LogSink {
public:
    void write(const LogRecord& record) override;
};

// Registered sinks receive every record from any thread, one at a time.
namespace logging {
void addSink(std::shared_ptr<LogSink> sink);
void removeSink(const std::shared_ptr<LogSink>& sink);
void setMinimumLevel(LogLevel level);
std::string_view levelName(LogLevel level);
}  // namespace logging

// A component's log, e.g. Logger("popup"). Cheap to construct and copy.
class Logger {
public:
    explicit Logger(std::string category) : category_(std::move(category)) {}
    void debug(std::string_view message) const { write(LogLevel::debug, message); }
    void info(std::string_view message) const { write(LogLevel::info, message); }
    void error(std::string_view message) const { write(LogLevel::error, message); }
    const std::string& category() const { return category_; }

private:
    void write(LogLevel level, std::string_view message) const;
    std::string category_;
};

}  // namespace tralune
