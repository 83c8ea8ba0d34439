/*
 * Widens the main camera's vertical field on narrow views, starting from the field the scene gave
 * it.
 */
#include "game/camera/touch_framing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"

namespace game::camera {
float fieldOfViewForWidth(float fieldOfView, float aspect, float widestAspect) {
    if (aspect <= 0 || aspect >= widestAspect) return fieldOfView;
    const float halfWidth = std::tan(glm::radians(fieldOfView) / 2) * widestAspect;  // at unit distance
    // For 90 degrees at aspect 1.2 with widestAspect 2.4, halfWidth is 2.4 and 2.4 / 1.2 = 2,
    // whose arctangent doubled is about 126.9 degrees.
    return std::max(fieldOfView, glm::degrees(2 * std::atan(halfWidth / aspect)));
}

void TouchFraming::describe(engine::Registry& registry) {
    registry.add<TouchFraming>("TouchFraming").field("widestAspect", &TouchFraming::widestAspect);
}

void WidthFraming::frame(engine::Engine& engine, float widestAspect) {
    engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return;
    // The field is read only when the camera changes; taking it each frame would widen the already
    // widened field again.
    if (framed_.get() != camera) {
        framed_ = engine::Ref<engine::Camera>(camera);
        sceneFieldOfView_ = camera->fieldOfView;
    }
    const engine::PixelRect view = camera->pixelRect();
    // The height is the divisor below.
    if (view.height <= 0) return;
    camera->fieldOfView = fieldOfViewForWidth(sceneFieldOfView_, view.width / view.height, widestAspect);
}
}  // namespace game::camera
