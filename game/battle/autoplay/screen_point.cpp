#include "game/battle/autoplay/screen_point.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/common/pointer_ray.hpp"

namespace game::battle {
namespace {
bool isOrIsInside(const engine::SceneObject* object, const engine::SceneObject* button) {
    for (; object; object = object->parent())
        if (object == button) return true;
    return false;
}
}  // namespace

std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, const engine::Vec3& world) {
    const engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return std::nullopt;
    const engine::Vec3 p = camera->worldToScreenPoint(world);
    const engine::Vec2 screen = engine.screenSize();
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) return std::nullopt;
    return engine::Vec2(p.x, p.y);
}

std::optional<engine::Vec2> pressPointOf(engine::Engine& engine, const engine::SceneObject* button) {
    if (!button || !button->activeInHierarchy()) return std::nullopt;
    if (const auto* rect = button->get<engine::ui::LayoutRect>()) {
        if (!rect->onScreen()) return std::nullopt;
        return rect->screenRect().center();
    }
    // A 3D menu button is pressed where a tap's ray meets it (the menus read the hit's name).
    const auto at = screenPointOf(engine, button->position());
    if (!at) return std::nullopt;
    const auto hit = castPointerRay(engine, *at);
    if (!hit || !isOrIsInside(hit->object.get(), button)) return std::nullopt;
    return at;
}
}  // namespace game::battle
