#pragma once
// The ray from the main camera through a screen point, cast into the scene without a length
// limit: what the player's press on the field strikes. Trigger volumes are passed through.
#include <optional>

#include "engine/core/engine.hpp"

namespace game {
// What a ray from the camera through the pointer struck.
struct PointerHit {
    engine::ObjRef object;
    engine::Vec3 point{0, 0, 0};
    engine::Vec3 normal{0, 1, 0};
};

std::optional<PointerHit> castPointerRay(engine::Engine& engine, engine::Vec2 screenPoint);
}  // namespace game
