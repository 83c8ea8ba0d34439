/*
 * Turns held keys and wheel notches into camera moves, frame by frame. The speeds are read afresh
 * from CamController's statics in each tick, so a changed setting acts at once. The turn goes
 * through the camrotate found at first activation, which also flips the stored parity.
 */
#include "game/camera/camera_keys.hpp"

#include "game/camera/cam_controller.hpp"
#include "game/camera/camera_moves.hpp"
#include "game/camera/camrotate.hpp"
#include "game/common/camera_arrows.hpp"

namespace game::camera {
void CameraKeys::describe(engine::Registry& registry) {
    registry.add<CameraKeys>("CameraKeys")
        .field("lowest", &CameraKeys::lowest)
        .field("highest", &CameraKeys::highest)
        .field("turnKey", &CameraKeys::turnKey);
}

void CameraKeys::onFirstActive() {
    turner_ = engine().objects().findOfType<camrotate>();
}

engine::Vec2 CameraKeys::heldArrows() const {
    const engine::InputState& in = engine().input();
    engine::Vec2 held{0, 0};
    // Opposite keys add up to zero, so holding both leaves that axis still.
    if (in.keyHeld(engine::Key::right)) held.x += 1;
    if (in.keyHeld(engine::Key::left)) held.x -= 1;
    if (in.keyHeld(engine::Key::up)) held.y += 1;
    if (in.keyHeld(engine::Key::down)) held.y -= 1;
    return held;
}

void CameraKeys::tick() {
    if (engine().timeScale() == 0) return;
    engine::SceneObject& camera = object();
    const engine::Vec2 arrows = heldArrows();
    if (arrows != engine::Vec2(0, 0))
        game::panOverGround(camera, arrows * (CamController::movespeed * engine().time().delta));
    const float notches = engine().input().scroll().y;
    // Notches are discrete steps, so unlike the pan they are not scaled by frame time: at zoom
    // speed 8 a notch is 2 units.
    if (notches != 0) zoomAlongView(camera, notches * notchDistance(CamController::zoomSpeed), lowest, highest);
    if (turnKey != engine::Key::none && engine().input().keyPressed(turnKey))
        if (camrotate* turner = turner_.get()) turner->camrotation();
}
}  // namespace game::camera
