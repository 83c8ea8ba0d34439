#pragma once
// Names of the keys the game keeps in the preferences store. Numbers inside keys are decimal
// without leading zeros.
#include <string>
#include <string_view>

namespace game::prefs {
inline constexpr std::string_view currentLevel = "CurrentLevel";
inline constexpr std::string_view gems = "gems";
inline constexpr std::string_view username = "Username";
inline constexpr std::string_view soundEnabled = "soundEnabled";
inline constexpr std::string_view camera = "camera";

inline constexpr std::string_view qualityLevel = "QualityLevel";
inline constexpr std::string_view antiAliasing = "AntiAliasing";
inline constexpr std::string_view vsync = "Vsync";
inline constexpr std::string_view textureQuality = "textureQuality";
inline constexpr std::string_view blendWeights = "blendWeights";
inline constexpr std::string_view anisotropicFiltering = "anisotropicFiltering";
inline constexpr std::string_view ambientLight = "ambientLight";
inline constexpr std::string_view volume = "volume";
inline constexpr std::string_view shadowDistance = "shadowDistance";
inline constexpr std::string_view shadowCascades = "shadowCascades";
inline constexpr std::string_view shadowProjection = "shadowProjection";
inline constexpr std::string_view camMoveSpeed = "camMoveSpeed";
inline constexpr std::string_view camZoomSpeed = "camZoomSpeed";
inline constexpr std::string_view camMouseSensitivity = "camMouseSensitivity";
inline constexpr std::string_view camClampAngle = "camClampAngle";

// "SavedLevel" + n: 1 once level n has been won.
inline std::string savedLevel(int level) {
    return "SavedLevel" + std::to_string(level);
}
// "unit" + i: 1 once troop type i has been unlocked in the shop.
inline std::string unit(int index) {
    return "unit" + std::to_string(index);
}
// "scene" + world + ":" + level: the world/level lock table.
inline std::string sceneLock(int world, int level) {
    return "scene" + std::to_string(world) + ":" + std::to_string(level);
}
}  // namespace game::prefs
