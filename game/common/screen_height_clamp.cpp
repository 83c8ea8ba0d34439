#include "game/common/screen_height_clamp.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_rect.hpp"

namespace game {
void ScreenHeightClamp::describe(engine::Registry& registry) {
    registry.add<ScreenHeightClamp>("ScreenHeightClamp")
        .field("least", &ScreenHeightClamp::least)
        .field("most", &ScreenHeightClamp::most);
}

void ScreenHeightClamp::onFirstActive() {
    templateScale_ = object().localScale();
    const auto* canvas = object().get<engine::ui::Canvas>();
    facesCamera_ = canvas && canvas->facesCamera;
}

float ScreenHeightClamp::factorFor(float pixels, float pictureHeight, float least, float most) {
    if (pixels <= 0 || pictureHeight <= 0) return 1;
    return std::clamp(pixels, least * pictureHeight, std::max(least, most) * pictureHeight) / pixels;
}

void ScreenHeightClamp::afterTick() {
    const engine::Camera* camera = engine::Camera::main(engine());
    const auto* rect = object().get<engine::ui::LayoutRect>();
    if (!camera || !rect) return;
    // The canvas's corners as the template's scale would place them, turned as the bar will be
    // drawn (to the camera's rotation, for a bar that faces the camera): the interface draws the
    // box round their picture, so that box's height is what the player sees.
    const engine::Quat turn = facesCamera_ ? camera->object().rotation() : object().rotation();
    const engine::Vec3 now = object().localScale();
    const engine::Vec3 parent = object().lossyScale() / glm::max(glm::abs(now), engine::Vec3(1e-6f)) * glm::sign(now);
    const engine::Vec3 scale = parent * templateScale_;
    const engine::Vec2 low = -rect->pivot * rect->size, high = (engine::Vec2(1) - rect->pivot) * rect->size;
    float top = -1e9f, bottom = 1e9f;
    for (int corner = 0; corner < 4; ++corner) {
        const engine::Vec3 local{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, 0};
        const engine::Vec3 s = camera->worldToScreenPoint(object().position() + turn * (local * scale));
        if (s.z <= 0) return;  // partly behind the camera: not drawn
        top = std::max(top, s.y), bottom = std::min(bottom, s.y);
    }
    const float k = factorFor(top - bottom, static_cast<float>(camera->pixelRect().height), least, most);
    object().setLocalScale(templateScale_ * k);
}
}  // namespace game
