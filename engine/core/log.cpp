/*
 * Filters each message separately for stderr and for an optional log file, through one
 * process-wide instance. The log functions format their text before calling write(), which holds
 * the mutex while it prints, so lines from several threads do not interleave. Only file lines
 * carry a time stamp.
 */
#include "engine/core/log.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace engine {
namespace {
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::warn:
            return "warn";
        case LogLevel::error:
            return "error";
        case LogLevel::off:
            break;
    }
    return "";
}
}  // namespace

// Local time in ISO 8601 with milliseconds and the zone's offset: 2025-03-14T09:26:53.589+01:00.
std::string Log::localTimestamp(std::chrono::system_clock::time_point when) {
    // The count is split into whole seconds for the calendar fields and a remainder for the
    // fraction: 1700000000123 gives 1700000000 and 123.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32], zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);  // +0100
    const std::string z = zone;
    // strftime writes the offset without a colon, so "+0530" is cut after three characters and
    // becomes "+05:30"; text of another length is kept as it is.
    const std::string offset = z.size() == 5 ? z.substr(0, 3) + ":" + z.substr(3) : z;
    return fmt::format("{}.{:03d}{}", date, static_cast<int>(ms % 1000), offset);
}

Log& Log::instance() {
    // Built on first use; the language makes this initialisation thread-safe.
    static Log log;
    return log;
}

Log::Log() {
    // Test runs quieten the console through the environment.
    if (const char* env = std::getenv("SANDKEEP_LOG_STDERR")) stderrLevel_ = parseLevel(env, stderrLevel_);
}

LogLevel Log::parseLevel(std::string_view name, LogLevel fallback) {
    if (name == "debug") return LogLevel::debug;
    if (name == "info") return LogLevel::info;
    if (name == "warn" || name == "warning") return LogLevel::warn;
    if (name == "error") return LogLevel::error;
    if (name == "off") return LogLevel::off;
    // An unknown name keeps the caller's level, so a mistyped environment value leaves stderr at
    // info.
    return fallback;
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    // An earlier file is closed first; if the new one fails to open, file_ is null and lines go to
    // stderr only.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void Log::closeFile() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (level >= stderrLevel_)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (file_ && level >= fileLevel_) {
        const std::string stamp = localTimestamp(std::chrono::system_clock::now());
        // The explicit length is needed because a string_view need not end in a null.
        std::fprintf(file_, "%s [%s] %.*s\n", stamp.c_str(), levelName(level), int(text.size()), text.data());
        // Flushed per line so that the last lines survive a crash of the process.
        std::fflush(file_);
    }
}
}  // namespace engine
