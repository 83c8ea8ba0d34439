#include "game/camera/desktop_framing.hpp"

#include "engine/render/camera.hpp"

namespace game::camera {
void DesktopFraming::describe(engine::Registry& registry) {
    registry.add<DesktopFraming>("DesktopFraming")
        .field("picture", &DesktopFraming::picture)
        .field("widestAspect", &DesktopFraming::widestAspect);
}

void DesktopFraming::tick() {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    camera->viewport = picture;  // before framing, which measures the camera's part of the screen
    framing_.frame(engine(), widestAspect);
}
}  // namespace game::camera
