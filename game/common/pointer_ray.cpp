#include "game/common/pointer_ray.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"

namespace game {
std::optional<PointerHit> castPointerRay(engine::Engine& engine, engine::Vec2 screenPoint) {
    const engine::Camera* camera = engine::Camera::main(engine);
    const engine::PhysicsWorld* physics = engine::physicsWorld(engine);
    if (!camera || !physics) return std::nullopt;
    // Trigger volumes (the flying arrows) catch nothing a press means: it goes through them.
    const auto hit = physics->castRay(camera->screenPointToRay(screenPoint), engine::kUnlimited,
                                      engine::RayTriggers::skip);
    if (!hit || !hit->object) return std::nullopt;
    return PointerHit{hit->object, hit->point, hit->normal};
}
}  // namespace game
