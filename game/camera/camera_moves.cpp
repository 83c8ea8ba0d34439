/*
 * Geometry on the camera's own position and forward vector, with nothing kept between calls.
 */
#include "game/camera/camera_moves.hpp"

#include <algorithm>
#include <cmath>

namespace game::camera {
void zoomAlongView(engine::SceneObject& camera, float distance, float lowest, float highest) {
    const engine::Vec3 view = camera.forward();
    const engine::Vec3 from = camera.position();
    engine::Vec3 to = from + view * distance;
    if (std::abs(view.y) > 1e-4f) {
        // The range is widened to take in the current height, so a camera starting at 60 with a
        // highest of 50 may stay or come down but is not snapped to 50.
        const float y = std::clamp(to.y, std::min(lowest, from.y), std::max(highest, from.y));
        to = from + view * ((y - from.y) / view.y);
    }
    camera.setPosition(to);
}

std::optional<engine::Vec3> lookedAtGround(const engine::SceneObject& camera) {
    const engine::Vec3 view = camera.forward();
    const engine::Vec3 from = camera.position();
    if (view.y > -0.05f || from.y <= 0) return std::nullopt;
    return from + view * (-from.y / view.y);
}

void quarterTurn(engine::SceneObject& camera) {
    const engine::Quat quarter = glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0));
    // The pivot depends on the view direction, so the position swings before the rotation changes.
    if (const auto pivot = lookedAtGround(camera))
        camera.setPosition(*pivot + quarter * (camera.position() - *pivot));
    camera.setRotation(glm::normalize(quarter * camera.rotation()));
}
}  // namespace game::camera
