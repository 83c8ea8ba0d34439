#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/prefs/preferences.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}
}  // namespace

fs::path Preferences::defaultProfileDir() {
    // Relative values are invalid for XDG base directories and are ignored like unset ones.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "sandkeep";
    return homeDir() / ".local" / "share" / "sandkeep";
}
}  // namespace engine
