#pragma once
// Where the player sees things: a world point through the main camera, and the point a click
// must reach to press a named button.
#include <optional>

#include "engine/core/engine.hpp"

namespace game::battle {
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
}  // namespace game::battle
