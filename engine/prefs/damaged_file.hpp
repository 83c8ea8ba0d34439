#pragma once
// Setting a damaged preferences file aside so that a fresh one can take its place.
#include <ctime>
#include <filesystem>

namespace engine {
// `<file>.damaged-<UTC yyyymmdd-hhmmss>`, with `-2`, `-3`, ... when that name is taken.
std::filesystem::path damagedFileName(const std::filesystem::path& file, std::time_t when);

// Renames `file` (and its write-ahead log, which belongs to it) to the damaged name and drops
// its shared-memory index; returns the new name. Throws std::filesystem::filesystem_error.
std::filesystem::path moveDamagedAside(const std::filesystem::path& file);
}  // namespace engine
