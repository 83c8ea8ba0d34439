/*
 * Hands one registry to the describe function of each progression behaviour listed here. A further
 * behaviour needs its header and its own describe call added, or this function will not make it
 * known to the engine.
 */
#include "game/progression/progression_types.hpp"

#include "game/progression/city_names.hpp"
#include "game/progression/level_menu.hpp"
#include "game/progression/level_select_manager.hpp"
#include "game/progression/level_select_script.hpp"
#include "game/progression/lock_level.hpp"
#include "game/progression/menu_level_lock.hpp"
#include "game/progression/shop.hpp"

namespace game::progression {
void registerProgressionTypes(engine::Registry& registry) {
    MenuLevelLock::describe(registry);
    LockLevel::describe(registry);
    LevelSelectScript::describe(registry);
    CityNames::describe(registry);
    Shop::describe(registry);
    levelselectmanager::describe(registry);
    levelmenu::describe(registry);
}
}  // namespace game::progression
