/*
 * Converts between screen pixels and world points. screenToPlane turns a pixel into a line and
 * cuts it with a widget's plane; worldToScreen projects the other way. Both return false without
 * writing their outputs when there is no usable answer.
 */
#include "engine/ui/screen_plane.hpp"

#include <cmath>

namespace engine::ui {
namespace {
constexpr float nearlyZero = 1e-7f;
}

bool screenToPlane(Vec2 pixels, const Mat4& worldMatrix, bool worldSpace, const std::optional<ViewInfo>& view,
                   Vec3& hit) {
    // On a screen canvas, world units are pixels, so the line simply runs along z through the
    // pixel.
    Vec3 origin{pixels, -1.0f};
    Vec3 direction{0, 0, 1};
    if (worldSpace) {
        if (!view || view->screenSize.x <= 0 || view->screenSize.y <= 0) return false;
        const Mat4 inverse = glm::inverse(view->viewProj);
        // Maps the viewport to -1..1: with origin 0 and width 1280, pixel 960 gives 0.5.
        const Vec2 ndc = (pixels - view->viewportOrigin) / view->screenSize * 2.0f - 1.0f;
        const Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
        const Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
        if (std::abs(nearPoint.w) < nearlyZero || std::abs(farPoint.w) < nearlyZero) return false;
        origin = Vec3(nearPoint) / nearPoint.w;
        direction = Vec3(farPoint) / farPoint.w - origin;
    }
    const Vec3 planePoint{worldMatrix[3]};
    // The normal is not unit length, but its scale cancels in the division below. A widget scaled
    // to zero has a zero normal and is refused like a parallel line.
    const Vec3 normal = glm::cross(Vec3(worldMatrix[0]), Vec3(worldMatrix[1]));
    const float along = glm::dot(normal, direction);
    if (std::abs(along) < nearlyZero) return false;
    hit = origin + direction * (glm::dot(normal, planePoint - origin) / along);
    return true;
}

bool worldToScreen(const Vec3& world, const ViewInfo& view, Vec2& pixels, float& depth) {
    const Vec4 clip = view.viewProj * Vec4(world, 1);
    // A w of zero or less lies behind the camera, where dividing would give a mirrored position.
    if (clip.w <= nearlyZero) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    pixels = view.viewportOrigin + (Vec2(ndc) * 0.5f + 0.5f) * view.screenSize;
    depth = ndc.z;
    return true;
}
}  // namespace engine::ui
