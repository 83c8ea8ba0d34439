/*
 * Draws a particle's starting spot and unit direction from the effect's own random numbers, so
 * equal seeds and settings repeat the same spots.
 */
#include "engine/effects/emitter_shape.hpp"

#include <cmath>

namespace engine {
namespace {
Vec3 randomDirection(ParticleRandom& random) {
    for (;;) {
        const Vec3 p(random.range(-1, 1), random.range(-1, 1), random.range(-1, 1));
        const float l2 = glm::dot(p, p);
        // Draws outside the unit ball are repeated, as the cube's corners would favour diagonals;
        // so are those too near zero to divide by.
        if (l2 > 1e-6f && l2 <= 1.0f) return p / std::sqrt(l2);
    }
}

EmitterSpot sphere(float radius, ParticleRandom& random) {
    const Vec3 dir = randomDirection(random);
    // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
    return {dir * (radius * std::cbrt(random.unit())), dir};
}

EmitterSpot cone(float radius, float angleDegrees, ParticleRandom& random) {
    const float spread = std::sqrt(random.unit());  // even over the disc's area
    const float around = random.range(0, glm::two_pi<float>());
    // At 25 degrees, a draw of 0.25 gives spread 0.5: half the radius out, tilted 12.5 degrees.
    const float tilt = glm::radians(angleDegrees) * spread;
    const Vec3 radial(std::cos(around), std::sin(around), 0);
    return {radial * (radius * spread),
            Vec3(std::sin(tilt) * radial.x, std::sin(tilt) * radial.y, std::cos(tilt))};
}
}  // namespace

EmitterSpot sampleEmitterShape(EmitterShape shape, float radius, float angleDegrees, ParticleRandom& random) {
    return shape == EmitterShape::cone ? cone(radius, angleDegrees, random) : sphere(radius, random);
}
}  // namespace engine
