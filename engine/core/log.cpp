#include "engine/core/log.hpp"

#include <chrono>
#include <cstdlib>

namespace engine {
namespace {
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "debug";
        case LogLevel::info: return "info";
        case LogLevel::warn: return "warn";
        case LogLevel::error: return "error";
        case LogLevel::off: break;
    }
    return "";
}
}  // namespace

Log& Log::instance() {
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
    return fallback;
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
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
    if (level >= stderrLevel_) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (file_ && level >= fileLevel_) {
        const auto now = std::chrono::system_clock::now();
        const auto secs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        std::fprintf(file_, "%lld.%03lld [%s] %.*s\n", static_cast<long long>(secs / 1000),
                     static_cast<long long>(secs % 1000), levelName(level), int(text.size()), text.data());
        std::fflush(file_);
    }
}
}  // namespace engine
