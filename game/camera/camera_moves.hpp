#pragma once
// How the battle camera moves, for the touch arrows, the keys and the wheel of both battles: it
// pans across the ground and zooms along its view, keeping its tilt and a height the field looks
// right from, and the quarter turn swings it round the point of the ground it looks at.
#include <optional>

#include "engine/core/scene_object.hpp"

namespace game::camera {
// `step` in world units: x along the camera's right, y forward over the ground (what "up" on the
// screen means to a player), both level, whichever way the camera is turned and tilted.
void panOverGround(engine::SceneObject& camera, engine::Vec2 step);

// Moves along the view by `distance` (positive: closer), stopping where the height would leave
// [lowest, highest].
void zoomAlongView(engine::SceneObject& camera, float distance, float lowest, float highest);

// Where the view's centre meets the ground (y = 0); none for a camera that does not look down.
std::optional<engine::Vec3> lookedAtGround(const engine::SceneObject& camera);

// A quarter turn to the right about the vertical through the point the camera looks at (in
// place when it looks at no ground): the field stays in view and the horizon level.
void quarterTurn(engine::SceneObject& camera);
}  // namespace game::camera
