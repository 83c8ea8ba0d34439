#pragma once
// Scene names the front end loads; the build list must contain them. The splash is simply the
// first scene of the build and is never loaded by name.
#include <string_view>

namespace game::frontend::scenes {
inline constexpr std::string_view menu = "menu";
inline constexpr std::string_view modeSelect = "onoffselect";
inline constexpr std::string_view quit = "quit";
inline constexpr std::string_view levelSelect = "levelselect";
inline constexpr std::string_view onlineMenu = "Start Menu";
}  // namespace game::frontend::scenes
