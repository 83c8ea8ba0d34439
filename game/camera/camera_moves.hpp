#pragma once
// How the battle camera zooms and turns, for the keys and the wheel of both battles (it pans
// with game::panOverGround, as the touch arrows do): it zooms along its view between two
// heights, and the quarter turn swings it round the point of the ground it looks at.
#include <optional>

#include "engine/core/scene_object.hpp"

namespace game::camera {

// Moves along the view by `distance` (positive: closer), stopping where the height would leave
// [lowest, highest].
void zoomAlongView(engine::SceneObject& camera, float distance, float lowest, float highest);

// Where the view's centre meets the ground (y = 0); none for a camera that does not look down.
std::optional<engine::Vec3> lookedAtGround(const engine::SceneObject& camera);

// A quarter turn to the right about the vertical through the point the camera looks at (in
// place when it looks at no ground): the field stays in view and the horizon level.
void quarterTurn(engine::SceneObject& camera);
}  // namespace game::camera
