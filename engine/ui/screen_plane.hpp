#pragma once
// From a screen point to a point on a widget's plane, for screen and world canvases.
#include <optional>

#include "engine/core/math.hpp"
#include "engine/ui/view_info.hpp"

namespace engine::ui {
// The point where the line through a screen pixel meets the plane of `worldMatrix` (its local
// z = 0), in world units. A screen canvas's world is the screen itself: pass no view. False
// when the line runs along the plane, or a world canvas has no view.
bool screenToPlane(Vec2 pixels, const Mat4& worldMatrix, bool worldSpace, const std::optional<ViewInfo>& view,
                   Vec3& hit);
// A world point on the screen (false behind the camera); `depth` gets the normalised depth.
bool worldToScreen(const Vec3& world, const ViewInfo& view, Vec2& pixels, float& depth);
}  // namespace engine::ui
