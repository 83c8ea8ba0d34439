#pragma once
// How a menu screen reads a tap: the screen point of a finger that has just lifted or of the
// primary mouse button released in this frame, and the ray from the main camera through it,
// cast into the physics scene without a length limit.
#include <optional>

#include "engine/core/engine.hpp"

namespace game::frontend {
// What the last tap ray struck.
struct MenuHit {
    engine::ObjRef object;
    engine::Vec3 point{0, 0, 0};
};

// The first touch when it ended in this frame, else the mouse when its primary button was
// released in this frame; nothing otherwise.
std::optional<engine::Vec2> tapPoint(const engine::InputState& input);

// The ray from the main camera through `screenPoint` (nothing without a main camera).
std::optional<engine::Ray> rayThrough(engine::Engine& engine, engine::Vec2 screenPoint);

// The nearest object the ray strikes (nothing without physics or a hit).
std::optional<MenuHit> castMenuRay(engine::Engine& engine, const engine::Ray& ray);
}  // namespace game::frontend
