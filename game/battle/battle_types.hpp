#pragma once
// Registers the campaign battle's behaviours with the engine.
#include "engine/core/registry.hpp"

namespace game::battle {
void registerBattleTypes(engine::Registry& registry);
}  // namespace game::battle
