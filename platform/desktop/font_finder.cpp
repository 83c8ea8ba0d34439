/*
 * Tries a few fixed places for the interface font first, and starts the fc-match process only when
 * none of them holds a regular file.
 */
#include "platform/desktop/font_finder.hpp"

#include <array>
#include <cstdio>
#include <filesystem>

namespace desktop {
namespace {
std::string askFontconfig() {
    FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string path;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) path += buf.data();
    pclose(pipe);
    return path;
}
}  // namespace

std::string findInterfaceFont() {
    // Taking an error_code makes a missing or unreadable path count as not found instead of
    // throwing.
    std::error_code ec;
    for (const char* known :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::is_regular_file(known, ec)) return known;
    std::string matched = askFontconfig();
    if (!matched.empty() && std::filesystem::is_regular_file(matched, ec)) return matched;
    return {};
}
}  // namespace desktop
