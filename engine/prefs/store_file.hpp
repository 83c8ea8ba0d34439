#pragma once
// Opening a profile's preferences file ready for use.
#include <filesystem>

#include "engine/prefs/sqlite_handle.hpp"

namespace engine {
// How long a write waits for another process of the same profile before it gives up.
inline constexpr int kPreferencesBusyTimeoutMs = 5000;

// Opens `file` checked (quick_check), in WAL mode with synchronous=FULL, with the table in place.
// A file that is not a database or fails the check is moved aside with a warning on the log and a
// fresh store is created. Opening holds `<file>.lock`, so that processes of one profile open in
// turn. Throws std::runtime_error when no usable store can be opened.
sqlite::Connection openPreferencesFile(const std::filesystem::path& file);
}  // namespace engine
