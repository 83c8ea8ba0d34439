#pragma once
// The touch layouts' camera arrows: the held arrows pan the main camera at the camera's pan speed;
// opposite arrows cancel. A pan goes level across the ground, whichever way the camera is turned
// and tilted: right along its right axis, "up" forward over the field. (Along its own tilted up
// axis it would climb into the sky at the far border and sink into the sand at the near one.)
#include <string_view>

#include "engine/core/engine.hpp"

namespace game {
// The camera's move this frame: right (x) and forward (y), in world units.
engine::Vec2 arrowSteps(bool right, bool left, bool up, bool down, float distance);
// Pans `camera` by `step` over the ground, keeping its height.
void panOverGround(engine::SceneObject& camera, engine::Vec2 step);
// Pans the main camera by `step`; nothing without a camera or a step.
void panMainCamera(engine::Engine& engine, engine::Vec2 step);
}  // namespace game
