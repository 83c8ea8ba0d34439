#pragma once
// Where the player sees things: a world point through the main camera, and the point a click
// must reach to press a named button.
#include <optional>
#include <vector>

#include "engine/core/engine.hpp"

namespace game::autoplay {
// The pixel (from the bottom-left) at which the main camera shows `world`; none when it is
// behind the camera or off the screen.
std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, const engine::Vec3& world);
// The point of the camera's picture nearest to where `world` lies: that point itself when it is
// in the picture, else the picture's edge towards it, `margin` pixels in. None when `world` is
// behind the camera.
std::optional<engine::Vec2> screenPointTowards(engine::Engine& engine, const engine::Vec3& world, float margin);
// Where a click presses `button`: the centre of its interface rectangle, or, for the menus' 3D
// buttons, the point of the screen whose pointer ray hits it. None when it cannot be pressed now
// (inactive, off the screen, hidden behind something else).
std::optional<engine::Vec2> pressPointOf(engine::Engine& engine, const engine::SceneObject* button);
// The pixel is covered by the interface (a click there would land on a widget).
bool overInterface(engine::Engine& engine, engine::Vec2 screen);
// A pixel at or near `screen` whose pointer ray strikes the battle ground itself, not a unit
// standing on it: a player aiming at an enemy taps the sand beside it.
std::optional<engine::Vec2> groundNear(engine::Engine& engine, engine::Vec2 screen);
// The screen rectangle around these world points, `margin` pixels wider and inside the screen,
// a corner over a button or panel moved in along the diagonal; none when no point shows or a
// corner stays over the interface.
struct ScreenBox {
    engine::Vec2 from{0, 0}, to{0, 0};
};
std::optional<ScreenBox> screenBoxAround(engine::Engine& engine, const std::vector<engine::Vec3>& points,
                                         float margin);
}  // namespace game::autoplay
