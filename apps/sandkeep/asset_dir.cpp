/*
 * Looks for the content folder in a fixed order and takes the first hit; only the search around
 * the program checks that build.json is there.
 */
#include "apps/sandkeep/asset_dir.hpp"

#include <cstdlib>
#include <filesystem>

namespace sandkeep {
std::string findAssetsDir(const std::string& given) {
    namespace fs = std::filesystem;
    if (!given.empty()) return given;
    if (const char* env = std::getenv("SANDKEEP_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A program in /a/build/bin tries that folder, /a/build and /a, but not the root.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (fs::is_regular_file(dir / "assets" / "build.json", ec)) return (dir / "assets").string();
    }
    return "assets";
}
}  // namespace sandkeep
