#pragma once
// What one camera sees at one moment, and the maths between the world, the camera's view and
// its pixels. Our coordinates: Y up, +Z forward, +X right (left-handed). The matrices are
// ready for GL: view space keeps x right, y up, z forward; the projection maps the near plane
// to depth −1 and the far plane to +1 in normalised device coordinates.
#include "engine/core/math.hpp"

namespace engine {
// A rectangle in pixels from the bottom-left of the screen (or of a target texture).
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const PixelRect&) const = default;
};

struct Lens {
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000;
};

struct CameraView {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Lens lens;
    PixelRect pixels;

    float aspect() const { return pixels.height > 0 ? pixels.width / pixels.height : 1.0f; }
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // Pixels from the bottom-left of the screen; z = distance in front of the camera along its
    // forward axis (negative behind it, where x and y come out mirrored).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The inverse: a screen point with z = distance in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point; a unit direction.
    Ray screenPointToRay(Vec2 screen) const;

  private:
    Vec2 halfViewAt(float depth) const;  // half width and height of the view at a depth
};
}  // namespace engine
