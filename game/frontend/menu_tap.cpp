/*
 * Takes a tap through three steps, from screen point to camera ray to struck object, each
 * returning nullopt when it has no result so that the caller can stop there.
 */
#include "game/frontend/menu_tap.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"

namespace game::frontend {
std::optional<engine::Vec2> tapPoint(const engine::InputState& input) {
    if (input.touchCount() > 0) {
        const engine::Touch& first = input.touch(0);
        // Just touch 0 is examined, so a second finger lifting while the first stays down is no
        // tap. A first touch that has not ended falls through to the mouse check.
        if (first.phase == engine::TouchPhase::ended) return first.position;
    }
    if (input.mouseUp(0)) return input.pointer();
    return std::nullopt;
}

std::optional<engine::Ray> rayThrough(engine::Engine& engine, engine::Vec2 screenPoint) {
    const engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return std::nullopt;
    return camera->screenPointToRay(screenPoint);
}

std::optional<MenuHit> castMenuRay(engine::Engine& engine, const engine::Ray& ray) {
    const engine::PhysicsWorld* physics = engine::physicsWorld(engine);
    if (!physics) return std::nullopt;
    const auto hit = physics->castRay(ray);
    if (!hit || !hit->object) return std::nullopt;
    return MenuHit{hit->object->ref(), hit->point};
}
}  // namespace game::frontend
