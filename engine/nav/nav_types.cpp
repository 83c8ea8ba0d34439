#include "engine/core/engine.hpp"
#include "engine/nav/nav.hpp"

namespace engine {
void registerNavTypes(Registry& registry) {
    auto agent = registry.add<PathAgent>("PathAgent");
    PathAgent::describe(agent);
    auto surface = registry.add<WalkableSurface>("WalkableSurface");
    WalkableSurface::describe(surface);
    auto obstacle = registry.add<WalkObstacle>("WalkObstacle");
    WalkObstacle::describe(obstacle);
}

AgentCrowd& installNav(Engine& engine) {
    if (AgentCrowd* crowd = engine.system<AgentCrowd>()) return *crowd;
    return engine.addSystem<AgentCrowd>();
}
}  // namespace engine
