/*
 * Hands the registry to the describe function of each battle behaviour listed here; Castle, for
 * one, enters its type name and the fields lives, size and fracture. A further behaviour that is
 * to be registered through this call needs its own line.
 */
#include "game/battle/battle_types.hpp"

#include "game/battle/archer.hpp"
#include "game/battle/button_stats.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/enemy_spawner.hpp"
#include "game/battle/manager.hpp"
#include "game/battle/mobile.hpp"
#include "game/battle/press_relay.hpp"
#include "game/battle/touch_places.hpp"
#include "game/battle/walk_area.hpp"

namespace game::battle {
void registerBattleTypes(engine::Registry& registry) {
    Manager::describe(registry);
    Castle::describe(registry);
    CharacterManager::describe(registry);
    buttonStats::describe(registry);
    Character::describe(registry);
    WalkArea::describe(registry);
    archer::describe(registry);
    EnemySpawner::describe(registry);
    Mobile::describe(registry);
    PressRelay::describe(registry);
    TouchPlaces::describe(registry);
}
}  // namespace game::battle
