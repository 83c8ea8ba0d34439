#pragma once
// The touch layouts' camera arrows: the held arrows move the main camera in its own right and up
// axes at the camera's pan speed; opposite arrows cancel.
#include <string_view>

#include "engine/core/engine.hpp"

namespace game {
// The camera's move this frame, in its own right (x) and up (y) axes.
engine::Vec2 arrowSteps(bool right, bool left, bool up, bool down, float distance);
// Moves the main camera by `step`; nothing without a camera or a step.
void panMainCamera(engine::Engine& engine, engine::Vec2 step);
}  // namespace game
