#pragma once
// Registers the campaign progression's behaviours with the engine.
#include "engine/core/registry.hpp"

namespace game::progression {
void registerProgressionTypes(engine::Registry& registry);
}  // namespace game::progression
