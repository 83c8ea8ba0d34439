/*
 * Finds pixels for a player that acts through the pointer. World points are projected through the
 * main camera, and where a click has to reach a certain thing the pixel is also tested against the
 * interface or with a pointer ray. Nothing is cached: a result describes the engine's present
 * state and should be asked for again once the camera or the objects have moved. An empty result
 * means that no suitable pixel was found.
 */
#include "game/common/autoplay/screen_point.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/common/pointer_ray.hpp"
#include "game/common/tags.hpp"

namespace game::autoplay {
namespace {
// Climbs from the struck object through its parents, because the ray may hit a child of the
// button. A null object gives false.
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
    // The upper bounds are exclusive: on a screen 1280 wide, x = 1279.5 passes and 1280 does not.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) return std::nullopt;
    return engine::Vec2(p.x, p.y);
}

std::optional<engine::Vec2> screenPointTowards(engine::Engine& engine, const engine::Vec3& world, float margin) {
    const engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return std::nullopt;
    const engine::Vec3 p = camera->worldToScreenPoint(world);
    // A point behind the camera projects mirrored, so its direction from the centre would mislead.
    if (p.z <= 0) return std::nullopt;
    // The camera's own rectangle is used, not the whole screen, since its viewport may cover only
    // a part.
    const engine::PixelRect px = camera->pixelRect();
    const engine::Vec2 lo{px.x + margin, px.y + margin}, hi{px.x + px.width - margin, px.y + px.height - margin};
    const engine::Vec2 centre = (lo + hi) * 0.5f;
    // Along the line from the picture's centre, so the direction to the point is kept.
    const engine::Vec2 d = engine::Vec2{p.x, p.y} - centre;
    // The share of d that still fits inside the margins; the tightest side wins. With the centre
    // at y = 324 and the upper limit at 608, a point at y = 892 has d.y = 568, so t = 284 / 568 =
    // 0.5 and the result lies at 608.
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
    const auto hit = castPointerRay(engine, *at);
    // The point may be on the screen yet have another object in front of it; a click there would
    // go to that object.
    if (!hit || !isOrIsInside(hit->object.get(), button)) return std::nullopt;
    return at;
}

bool overInterface(engine::Engine& engine, engine::Vec2 screen) {
    auto* ui = engine::ui::UiSystem::find(engine);
    return ui && ui->isOverInterface(screen);
}

std::optional<engine::Vec2> groundNear(engine::Engine& engine, engine::Vec2 screen) {
    // Tries the pixel itself, then eight directions 45 degrees apart on each wider ring, at most
    // 25 places. The first fit is returned, so a smaller ring is preferred.
    for (const float ring : {0.0f, 16.0f, 32.0f, 48.0f})
        for (int step = 0; step < (ring == 0 ? 1 : 8); ++step) {
            const float a = static_cast<float>(step) * 0.785398f;
            const engine::Vec2 at = screen + ring * engine::Vec2(std::cos(a), std::sin(a));
            // The interface is tested first, since a tap on a widget would not reach the ground
            // behind it.
            if (overInterface(engine, at)) continue;
            const auto hit = castPointerRay(engine, at);
            if (hit && hit->object && hit->object->compareTag(tags::battleGround)) return at;
        }
    return std::nullopt;
}

std::optional<ScreenBox> screenBoxAround(engine::Engine& engine, const std::vector<engine::Vec3>& points,
                                         float margin) {
    // Starts inside out, so that the first shown point sets both corners.
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    int shown = 0;
    for (const engine::Vec3& p : points)
        if (const auto s = screenPointOf(engine, p)) {
            lo = glm::min(lo, *s);
            hi = glm::max(hi, *s);
            ++shown;
        }
    if (shown == 0) return std::nullopt;
    const engine::Vec2 screen = engine.screenSize();
    lo = glm::max(lo - engine::Vec2(margin, margin), engine::Vec2(1, 1));
    hi = glm::min(hi + engine::Vec2(margin, margin), screen - engine::Vec2(1, 1));
    // As a player starts the box beside the troop cards rather than on them.
    const engine::Vec2 middle = (lo + hi) * 0.5f;
    // Each step covers 12% of what is left to the middle, so after 24 steps about 5% of the
    // distance remains. The middle is fixed before either corner moves, so both head for the same
    // point and cannot cross.
    for (int step = 0; step < 24 && overInterface(engine, lo); ++step) lo += (middle - lo) * 0.12f;
    for (int step = 0; step < 24 && overInterface(engine, hi); ++step) hi += (middle - hi) * 0.12f;
    // The loops may also end by running out of steps, so the corners are tested once more.
    if (overInterface(engine, lo) || overInterface(engine, hi)) return std::nullopt;
    return ScreenBox{lo, hi};
}
}  // namespace game::autoplay
