#include "engine/prefs/damaged_file.hpp"

#include <fmt/format.h>

#include <string>

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path withSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}
}  // namespace

fs::path damagedFileName(const fs::path& file, std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = fmt::format("{}.damaged-{}", file.string(), stamp);
    fs::path name = base;
    for (int n = 2; fs::exists(name); ++n) name = fmt::format("{}-{}", base, n);
    return name;
}

fs::path moveDamagedAside(const fs::path& file) {
    const fs::path aside = damagedFileName(file, std::time(nullptr));
    fs::rename(file, aside);
    // A log left beside a fresh file would be replayed into it: it goes with the file it belongs to.
    const fs::path wal = withSuffix(file, "-wal");
    if (fs::exists(wal)) fs::rename(wal, withSuffix(aside, "-wal"));
    fs::remove(withSuffix(file, "-shm"));
    return aside;
}
}  // namespace engine
