#pragma once
// The behaviours both battles share, for the registry.
#include "engine/core/registry.hpp"

namespace game {
void registerCommonTypes(engine::Registry& registry);
}  // namespace game
