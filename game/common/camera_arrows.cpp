#include "game/common/camera_arrows.hpp"

#include "engine/render/camera.hpp"

namespace game {
engine::Vec2 arrowSteps(bool right, bool left, bool up, bool down, float distance) {
    engine::Vec2 step{0, 0};
    if (right) step.x += distance;
    if (left) step.x -= distance;
    if (up) step.y += distance;
    if (down) step.y -= distance;
    return step;
}

namespace {
// A direction laid flat on the ground; zero when it points straight up or down.
engine::Vec3 level(engine::Vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : engine::Vec3(0);
}
}  // namespace

void panOverGround(engine::SceneObject& camera, engine::Vec2 step) {
    engine::Vec3 ahead = level(camera.forward());
    if (ahead == engine::Vec3(0)) ahead = level(camera.up());  // looking straight down
    camera.setPosition(camera.position() + level(camera.right()) * step.x + ahead * step.y);
}

void panMainCamera(engine::Engine& engine, engine::Vec2 step) {
    if (step == engine::Vec2(0, 0)) return;
    engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return;
    panOverGround(camera->object(), step);
}
}  // namespace game
