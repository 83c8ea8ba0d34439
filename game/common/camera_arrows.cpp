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

void panMainCamera(engine::Engine& engine, engine::Vec2 step) {
    if (step == engine::Vec2(0, 0)) return;
    engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return;
    engine::SceneObject& view = camera->object();
    view.setPosition(view.position() + view.right() * step.x + view.up() * step.y);
}
}  // namespace game
