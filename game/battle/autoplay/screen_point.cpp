/*
 * Maps things in the world to the pixels where a player would see or click them, through the main
 * camera. One function refuses points outside the picture, one pulls them to its edge, and one
 * finds where a button can be pressed, using the first for 3D buttons. An empty result means there
 * is no such pixel now.
 */
#include "game/battle/autoplay/screen_point.hpp"

#include <algorithm>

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

std::optional<engine::Vec2> screenPointTowards(engine::Engine& engine, const engine::Vec3& world, float margin) {
    const engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return std::nullopt;
    const engine::Vec3 p = camera->worldToScreenPoint(world);
    if (p.z <= 0) return std::nullopt;
    const engine::PixelRect px = camera->pixelRect();
    const engine::Vec2 lo{px.x + margin, px.y + margin}, hi{px.x + px.width - margin, px.y + px.height - margin};
    const engine::Vec2 centre = (lo + hi) * 0.5f;
    engine::Vec2 at{p.x, p.y};
    // Along the line from the picture's centre, so the direction to the point is kept.
    const engine::Vec2 d = at - centre;
    // The smallest t that any side asks for brings both axes inside. With a half width of 380, a
    // point 760 to the right gives t = 0.5, which halves its height offset too. A division runs
    // only once d is past a limit, so with a margin below half the picture the divisor is not
    // zero.
    float t = 1;
    if (d.x > hi.x - centre.x) t = std::min(t, (hi.x - centre.x) / d.x);
    if (d.x < lo.x - centre.x) t = std::min(t, (lo.x - centre.x) / d.x);
    if (d.y > hi.y - centre.y) t = std::min(t, (hi.y - centre.y) / d.y);
    if (d.y < lo.y - centre.y) t = std::min(t, (lo.y - centre.y) / d.y);
    return centre + d * t;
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
    // The ray may meet a child of the button, which counts, or something in front of it, which
    // does not.
    const auto hit = castPointerRay(engine, *at);
    if (!hit || !isOrIsInside(hit->object.get(), button)) return std::nullopt;
    return at;
}
}  // namespace game::battle
