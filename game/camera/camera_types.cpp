/*
 * Passes one registry to the describe function of each camera and screen component, giving callers
 * such as the camera tests a single call to make. A component added to this group needs its
 * include and its own line here to be registered with the rest.
 */
#include "game/camera/camera_types.hpp"

#include "game/camera/cam_controller.hpp"
#include "game/camera/camera_border_restrict.hpp"
#include "game/camera/camera_keys.hpp"
#include "game/camera/camrotate.hpp"
#include "game/camera/delete_particles.hpp"
#include "game/camera/desktop_framing.hpp"
#include "game/camera/drag_ui.hpp"
#include "game/camera/fix_button_position.hpp"
#include "game/camera/touch_framing.hpp"

namespace game::camera {
void registerCameraTypes(engine::Registry& registry) {
    CamController::describe(registry);
    CameraBorderRestrict::describe(registry);
    CameraKeys::describe(registry);
    camrotate::describe(registry);
    fixButtonPositionOnAllResolutions::describe(registry);
    dragUI::describe(registry);
    DeleteParticles::describe(registry);
    TouchFraming::describe(registry);
    DesktopFraming::describe(registry);
}
}  // namespace game::camera
