#pragma once
// How the camera sees the world, for canvases that stand in it (health bars over units).
// The owner of the camera provides it; see UiSystem::setViewSource.
#include "engine/core/math.hpp"

namespace engine::ui {
struct ViewInfo {
    Mat4 viewProj{1.0f};        // world to clip space (depth -1 near to 1 far)
    Vec2 screenSize{0, 0};      // the size of the camera's viewport in pixels
    Vec2 viewportOrigin{0, 0};  // its lower-left corner, in pixels from the screen's bottom-left
    Quat rotation{1, 0, 0, 0};  // the camera's world rotation: canvases that face the camera take it
};
}  // namespace engine::ui
