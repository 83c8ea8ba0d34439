#pragma once
// How the camera sees the world, for canvases that stand in it (health bars over units).
// The owner of the camera provides it; see UiSystem::setViewSource.
#include "engine/core/math.hpp"

namespace engine::ui {
struct ViewInfo {
    Mat4 viewProj{1.0f};    // world to clip space
    Vec2 screenSize{0, 0};  // the viewport in pixels, origin bottom-left
};
}  // namespace engine::ui
