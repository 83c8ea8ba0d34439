#pragma once
// The sun's shadow cascades for one camera: slices of the view up to the shadow distance, each
// covered by an orthographic view from the sun.
#include <array>

#include "engine/core/math.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/graphics_quality.hpp"

namespace desktop {
struct Cascade {
    engine::Mat4 lightViewProjection{1.0f};  // world → the sun's clip space
    float farDepth = 0;                      // view depth where the next cascade takes over
    float texelWorldSize = 0;                // world units per shadow-map texel
};

struct CascadeSet {
    int count = 0;  // 0: no shadows
    std::array<Cascade, 4> cascades{};
};

// The slice ends as fractions of the shadow distance: 1 map, 2 or 4 cascades.
std::array<float, 4> cascadeSplits(int cascades);

// `cascades` 0 in the quality settings still gives the one map over the whole distance; a
// shadow distance of 0 gives none. Stable fit keeps each cascade's size and snaps it to whole
// texels so that shadows do not shimmer as the camera moves; close fit hugs the slice.
CascadeSet fitCascades(const engine::CameraView& camera, const engine::Vec3& sunDirection,
                       const engine::QualityDetails& quality, int tileTexels);
}  // namespace desktop
