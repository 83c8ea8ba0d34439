#pragma once
// The campaign's level titles: the level label and the place where the battle is fought.
#include <optional>
#include <string_view>

namespace game::progression {
struct LevelTitle {
    std::string_view levelLabel;  // "LEVEL 7"
    std::string_view placeName;   // "GEBTU"
};

// Levels 1 to 25 have a title; level 0 reads as level 1; every other number has none.
std::optional<LevelTitle> levelTitle(int level);
}  // namespace game::progression
