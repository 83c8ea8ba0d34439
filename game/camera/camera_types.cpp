#include "game/camera/camera_types.hpp"

#include "game/camera/cam_controller.hpp"
#include "game/camera/camera_border_restrict.hpp"
#include "game/camera/camrotate.hpp"

namespace game::camera {
void registerCameraTypes(engine::Registry& registry) {
    CamController::describe(registry);
    CameraBorderRestrict::describe(registry);
    camrotate::describe(registry);
}
}  // namespace game::camera
