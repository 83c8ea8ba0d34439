#include "apps/sandkeep/composition.hpp"

#ifdef SANDKEEP_HAS_GAME_BATTLE
#include "game/battle/battle_types.hpp"
#endif

namespace sandkeep {
std::unique_ptr<engine::Registry> makeRegistry() {
    auto registry = std::make_unique<engine::Registry>();
#ifdef SANDKEEP_HAS_GAME_BATTLE
    game::battle::registerBattleTypes(*registry);
#endif
    return registry;
}

void installServices(engine::Engine& /*engine*/) {}
}  // namespace sandkeep
