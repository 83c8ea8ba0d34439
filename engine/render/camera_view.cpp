/*
 * Converts points between the world and a camera's pixels directly, and builds the matching
 * matrices for GL. The two routes must describe the same projection, so a change to the extents in
 * halfViewAt needs the same change in projectionMatrix.
 */
#include "engine/render/camera_view.hpp"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace engine {
Mat4 CameraView::viewMatrix() const {
    // The inverse of the camera's pose: move first, then turn back. A conjugate is the inverse
    // only of a unit quaternion, hence the normalize.
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(Mat4(1.0f), -position);
}

Mat4 CameraView::projectionMatrix() const {
    if (lens.orthographic) {
        const float h = lens.orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, lens.nearClip, lens.farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect(), lens.nearClip, lens.farClip);
}

// At 60 degrees and depth 20 the half height is 20 * tan 30, about 11.55. A negative perspective
// depth gives negative extents, which mirrors points behind the camera.
Vec2 CameraView::halfViewAt(float depth) const {
    const float halfHeight =
        lens.orthographic ? lens.orthographicSize : depth * std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 CameraView::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = glm::conjugate(glm::normalize(rotation)) * (world - position);
    // A point in the camera's own plane has no screen position; keep it finite.
    const float depth = lens.orthographic || std::abs(v.z) > 1e-6f ? v.z : std::copysign(1e-6f, v.z);
    const Vec2 half = halfViewAt(depth);
    const Vec2 ndc(v.x / half.x, v.y / half.y);
    return {pixels.x + (ndc.x + 1) * 0.5f * pixels.width, pixels.y + (ndc.y + 1) * 0.5f * pixels.height, v.z};
}

Vec3 CameraView::screenToWorldPoint(const Vec3& screen) const {
    const Vec2 ndc((screen.x - pixels.x) / pixels.width * 2 - 1,
                   (screen.y - pixels.y) / pixels.height * 2 - 1);
    const Vec2 half = halfViewAt(screen.z);
    return position + glm::normalize(rotation) * Vec3(ndc.x * half.x, ndc.y * half.y, screen.z);
}

Ray CameraView::screenPointToRay(Vec2 screen) const {
    const Vec3 origin = screenToWorldPoint({screen.x, screen.y, lens.nearClip});
    if (lens.orthographic) return {origin, glm::normalize(rotation) * Vec3(0, 0, 1)};
    return {origin, glm::normalize(origin - position)};
}
}  // namespace engine
