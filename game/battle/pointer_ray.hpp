#pragma once
// The ray from the main camera through a screen point, cast into the scene without a length
// limit: what the player's press on the field strikes.
#include <optional>

#include "engine/core/engine.hpp"
#include "game/battle/character_manager.hpp"

namespace game::battle {
std::optional<PointerHit> castPointerRay(engine::Engine& engine, engine::Vec2 screenPoint);
}  // namespace game::battle
