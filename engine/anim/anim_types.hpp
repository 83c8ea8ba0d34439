#pragma once
// The animation module's component types and service.
namespace engine {
class Registry;
class Engine;

void registerAnimTypes(Registry& registry);
// Adds the animation service to an engine (once; later calls do nothing).
void installAnim(Engine& engine);
}  // namespace engine
