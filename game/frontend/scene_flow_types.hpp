#pragma once
// The front end's scene flow, menus and music, by the names the scene data uses.
#include "engine/core/registry.hpp"

namespace game::frontend {
void registerSceneFlowTypes(engine::Registry& registry);
}  // namespace game::frontend
