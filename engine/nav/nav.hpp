#pragma once
// The path agents module: walk meshes and agents.
#include "engine/nav/agent_crowd.hpp"
#include "engine/nav/path_agent.hpp"
#include "engine/nav/walk_mesh_settings.hpp"
#include "engine/nav/walk_surfaces.hpp"

namespace engine {
class Engine;
class Registry;

// PathAgent, WalkableSurface and WalkObstacle, by those names.
void registerNavTypes(Registry& registry);
// Adds the path agents' service to the engine (once); returns it.
AgentCrowd& installNav(Engine& engine);
}  // namespace engine
