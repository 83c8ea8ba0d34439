#pragma once
// Where particles start and which way they fly, in the effect object's own axes.
#include "engine/core/math.hpp"
#include "engine/effects/particle_random.hpp"

namespace engine {
// Scene data writes these as "sphere" and "cone".
enum class EmitterShape { sphere, cone };

struct EmitterSpot {
    Vec3 offset{0, 0, 0};     // from the object's origin
    Vec3 direction{0, 0, 1};  // unit length
};

// Sphere: anywhere inside the radius, flying outwards. Cone: from a disc of the radius facing
// +Z, flying within `angleDegrees` of +Z, more steeply the nearer the rim.
EmitterSpot sampleEmitterShape(EmitterShape shape, float radius, float angleDegrees, ParticleRandom& random);
}  // namespace engine
