/*
 * Holds the single process-wide copy of the camera settings; the reset must name each one, or its
 * value would outlast the reset.
 */
#include "game/camera/cam_controller.hpp"

namespace game::camera {
float CamController::movespeed = 0;
float CamController::zoomSpeed = 0;
float CamController::mouseSensitivity = 0;
float CamController::clampAngle = 0;

void CamController::resetClassWide() {
    movespeed = 0;
    zoomSpeed = 0;
    mouseSensitivity = 0;
    clampAngle = 0;
}

void CamController::describe(engine::Registry& registry) {
    registry.add<CamController>("CamController");
}
}  // namespace game::camera
