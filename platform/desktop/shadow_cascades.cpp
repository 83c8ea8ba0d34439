/*
 * Fits one orthographic sun projection around each depth slice of a camera's view. fitCascades
 * cuts the shadowed distance into slices, sliceCorners finds the eight world corners of a slice,
 * and fitOne boxes them in the sun's axes and turns the box into a matrix. Each slice starts where
 * the previous one ended, so there are no gaps between cascades.
 */
#include "platform/desktop/shadow_cascades.hpp"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {
using engine::Mat4;
using engine::Vec3;

constexpr float casterReach = 150;  // world units towards the sun that may still cast into a slice

struct SunBasis {
    Vec3 x, y, z;
    Vec3 toLight(const Vec3& p) const { return {glm::dot(p, x), glm::dot(p, y), glm::dot(p, z)}; }
};

SunBasis sunBasis(const Vec3& direction) {
    const Vec3 z = glm::normalize(direction);
    // With the sun almost straight overhead, the cross product with the usual up vector would
    // shrink towards zero, so another axis steps in.
    const Vec3 up = std::abs(z.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 x = glm::normalize(glm::cross(up, z));
    return {x, glm::cross(z, x), z};
}

std::array<Vec3, 8> sliceCorners(const engine::CameraView& camera, float nearDepth, float farDepth) {
    const Vec3 forward = camera.rotation * Vec3(0, 0, 1);
    const Vec3 right = camera.rotation * Vec3(1, 0, 0);
    const Vec3 up = camera.rotation * Vec3(0, 1, 0);
    std::array<Vec3, 8> corners;
    int i = 0;
    for (float depth : {nearDepth, farDepth}) {
        float halfH = camera.lens.orthographicSize;
        // A perspective slice widens with depth: at a 60 degree field of view, depth 10 gives a
        // half height of about 5.77.
        if (!camera.lens.orthographic) halfH = depth * std::tan(glm::radians(camera.lens.fieldOfView) * 0.5f);
        const float halfW = halfH * camera.aspect();
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[static_cast<std::size_t>(i++)] =
                    camera.position + forward * depth + right * (sx * halfW) + up * (sy * halfH);
    }
    return corners;
}

// World → light space → clip: x, y over the box, z from the casters' side to the far side.
Mat4 lightMatrix(const SunBasis& b, Vec3 min, Vec3 max) {
    Mat4 toLight(1.0f);
    for (int c = 0; c < 3; ++c) {
        // glm indexes columns first, so each sun axis fills a row; multiplying then gives the same
        // dot products as SunBasis::toLight.
        toLight[c][0] = b.x[c];
        toLight[c][1] = b.y[c];
        toLight[c][2] = b.z[c];
    }
    Mat4 ortho(1.0f);
    const Vec3 size = max - min;
    ortho[0][0] = 2.0f / size.x;
    ortho[1][1] = 2.0f / size.y;
    ortho[2][2] = 2.0f / size.z;
    // Maps the box to -1..1. For min -10 and max 30 the scale is 0.05 and the shift -0.5, so -10
    // becomes -1 and 30 becomes 1.
    ortho[3] =
        engine::Vec4(-(max.x + min.x) / size.x, -(max.y + min.y) / size.y, -(max.z + min.z) / size.z, 1);
    return ortho * toLight;
}

Cascade fitOne(const std::array<Vec3, 8>& corners, const SunBasis& basis, bool stable, int tileTexels) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& c : corners) {
        const Vec3 p = basis.toLight(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (stable) {
        Vec3 centre(0);
        for (const Vec3& c : corners) centre += c;
        centre /= 8.0f;
        float radius = 0;
        for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
        // A sphere around the slice keeps its size when the camera turns; rounding up to
        // sixteenths hides small float noise, as 10.01 becomes 10.0625.
        radius = std::ceil(radius * 16.0f) / 16.0f;
        const float texel = 2.0f * radius / static_cast<float>(tileTexels);
        Vec3 mid = basis.toLight(centre);
        // Moving the box in whole texels keeps shadow edges from crawling as the camera moves.
        mid.x = std::floor(mid.x / texel) * texel;
        mid.y = std::floor(mid.y / texel) * texel;
        lo = {mid.x - radius, mid.y - radius, lo.z};
        hi = {mid.x + radius, mid.y + radius, hi.z};
    }
    // z grows along the sunlight, so lowering the near side takes in casters between the sun and
    // the slice.
    lo.z -= casterReach;
    Cascade c;
    c.lightViewProjection = lightMatrix(basis, lo, hi);
    c.texelWorldSize = (hi.x - lo.x) / static_cast<float>(tileTexels);
    return c;
}
}  // namespace

std::array<float, 4> cascadeSplits(int cascades) {
    if (cascades >= 4) return {0.067f, 0.2f, 0.467f, 1.0f};
    if (cascades >= 2) return {0.333f, 1.0f, 1.0f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

CascadeSet fitCascades(const engine::CameraView& camera, const Vec3& sunDirection,
                       const engine::QualityDetails& quality, int tileTexels) {
    CascadeSet set;
    const float nearDepth = camera.lens.orthographic ? 0.0f : camera.lens.nearClip;
    const float distance = std::min(quality.shadowDistance, camera.lens.farClip);
    // No depth range or no usable sun direction returns the set before any cascade is fitted.
    if (distance <= nearDepth || glm::length(sunDirection) < 1e-6f) return set;
    set.count = quality.shadowCascades >= 4 ? 4 : quality.shadowCascades >= 2 ? 2 : 1;
    const SunBasis basis = sunBasis(sunDirection);
    const bool stable = quality.shadowProjection == engine::ShadowProjection::stableFit;
    const auto splits = cascadeSplits(set.count);
    float sliceNear = nearDepth;
    for (int i = 0; i < set.count; ++i) {
        // With near 0, distance 150 and four cascades, the slices end at about 10, 30, 70 and 150.
        const float sliceFar = nearDepth + (distance - nearDepth) * splits[static_cast<std::size_t>(i)];
        set.cascades[static_cast<std::size_t>(i)] =
            fitOne(sliceCorners(camera, sliceNear, sliceFar), basis, stable, tileTexels);
        set.cascades[static_cast<std::size_t>(i)].farDepth = sliceFar;
        sliceNear = sliceFar;
    }
    return set;
}
}  // namespace desktop
