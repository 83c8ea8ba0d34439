/*
 * Registers the three navigation components under the names scene data gives them and provides the
 * engine's AgentCrowd service.
 */
#include "engine/core/engine.hpp"
#include "engine/nav/nav.hpp"

namespace engine {
void registerNavTypes(Registry& registry) {
    registry.addDescribed<PathAgent>("PathAgent");
    registry.addDescribed<WalkableSurface>("WalkableSurface");
    registry.addDescribed<WalkObstacle>("WalkObstacle");
}

AgentCrowd& installNav(Engine& engine) {
    return engine.ensureSystem<AgentCrowd>();
}
}  // namespace engine
