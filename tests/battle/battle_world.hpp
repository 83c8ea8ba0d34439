#pragma once
// The shipped battle content in a headless world with the engine services the game installs.
#include "engine/nav/agent_crowd.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/testing/test_world.hpp"
#include "game/battle/battle_types.hpp"
#include "game/composition/composition.hpp"

namespace battle_e2e {
// The game's own composition, so the tests play the game as it ships.
inline void registerAll(engine::Registry& r) { sandkeep::registerGameTypes(r); }
inline void installAll(engine::Engine& e) { sandkeep::installServices(e, false); }

struct ShippedWorld {
    ShippedWorld() { installAll(world.engine()); }
    engine::testing::TestWorld world{registerAll, {.assetsDir = SANDKEEP_ASSETS}};
};
}  // namespace battle_e2e
