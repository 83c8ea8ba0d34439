#pragma once
// The device log: levelled lines to stderr and to a log file beside the preferences.
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {
enum class LogLevel { debug = 0, info, warn, error, off };

class Log {
public:
    static Log& instance();

    void setStderrLevel(LogLevel level) { stderrLevel_ = level; }
    void setFileLevel(LogLevel level) { fileLevel_ = level; }
    // Opens (appends to) the log file; returns false when it cannot be written.
    bool openFile(const std::string& path);
    void closeFile();
    void write(LogLevel level, std::string_view text);
    static LogLevel parseLevel(std::string_view name, LogLevel fallback);
    // The log file's time stamp: local ISO 8601 time with milliseconds and the zone's offset.
    static std::string localTimestamp(std::chrono::system_clock::time_point when);

private:
    Log();
    std::mutex mutex_;
    LogLevel stderrLevel_ = LogLevel::info;
    LogLevel fileLevel_ = LogLevel::info;
    std::FILE* file_ = nullptr;
};

template <class... A>
void logDebug(fmt::format_string<A...> f, A&&... a) { Log::instance().write(LogLevel::debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void logInfo(fmt::format_string<A...> f, A&&... a) { Log::instance().write(LogLevel::info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void logWarn(fmt::format_string<A...> f, A&&... a) { Log::instance().write(LogLevel::warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void logError(fmt::format_string<A...> f, A&&... a) { Log::instance().write(LogLevel::error, fmt::format(f, std::forward<A>(a)...)); }
}  // namespace engine
