/*
 * Looks up the label and place name of a campaign level in a fixed table by the position of the
 * row.
 */
#include "game/progression/level_titles.hpp"

#include <array>

namespace game::progression {
namespace {
// Row i belongs to level i + 1, so the order of the rows matters and the label text is not
// consulted. The views point at string literals, so a returned title stays valid for the whole
// run.
constexpr std::array<LevelTitle, 25> titles{{
    {"LEVEL 1", "NUBIA"},           {"LEVEL 2", "TANIS"},
    {"LEVEL 3", "ASWAN"},           {"LEVEL 4", "LUXOR"},
    {"LEVEL 5", "ABYDOS"},          {"LEVEL 6", "ASYUT"},
    {"LEVEL 7", "GEBTU"},           {"LEVEL 8", "IPU"},
    {"LEVEL 9", "EL-TOD"},          {"LEVEL 10", "NEKHEB"},
    {"LEVEL 11", "NEKHEN"},         {"LEVEL 12", "ABU"},
    {"LEVEL 13", "MEDAMUD"},        {"LEVEL 14", "QUS"},
    {"LEVEL 15", "CAIRO"},          {"LEVEL 16", "GIZA"},
    {"LEVEL 17", "ALEXANDRIA"},     {"LEVEL 18", "THEBES"},
    {"LEVEL 19", "MEMPHIS"},        {"LEVEL 20", "EDFU"},
    {"LEVEL 21", "FAIYUM"},         {"LEVEL 22", "KOM OMBO"},
    {"LEVEL 23", "AMON RA TEMPLE"}, {"LEVEL 24", "AMON RA TEMPLE 2"},
    {"LEVEL 25", "AMON RA"},
}};
}  // namespace

std::optional<LevelTitle> levelTitle(int level) {
    if (level == 0) level = 1;
    // Level 25 reads index 24, the last row; 26 stops here.
    if (level < 1 || level > static_cast<int>(titles.size())) return std::nullopt;
    return titles[static_cast<std::size_t>(level - 1)];
}
}  // namespace game::progression
