#pragma once
// The effects module's component types and service.
namespace engine {
class Registry;
class Engine;

void registerEffectsTypes(Registry& registry);
// Adds the particle service to an engine (once; later calls do nothing).
void installEffects(Engine& engine);
}  // namespace engine
