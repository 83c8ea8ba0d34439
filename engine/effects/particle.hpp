#pragma once
// One live particle, as the renderer draws it: a camera-facing quad of `size` at `position`.
#include "engine/core/math.hpp"

namespace engine {
struct Particle {
    Vec3 position{0, 0, 0};  // world space, or the effect object's space when it simulates locally
    Vec3 velocity{0, 0, 0};
    float size = 1;
    Color color;
    float age = 0;  // seconds since it was emitted
};
}  // namespace engine
