/*
 * Ties the particle effect's settings and operations to the names scene data uses, and gives an
 * engine the service that simulates the effects.
 */
#include "engine/effects/effects_types.hpp"

#include "engine/core/engine.hpp"
#include "engine/effects/effects_system.hpp"
#include "engine/effects/emitter_shape_codec.hpp"
#include "engine/effects/particle_effect.hpp"

namespace engine {
// These are the same settings that ParticleEffect's copy constructor copies, so a new one belongs
// in both places; running state such as the particles and the cycle clock is in neither.
void registerEffectsTypes(Registry& registry) {
    registry.add<ParticleEffect>("ParticleEffect")
        .field("playOnStart", &ParticleEffect::playOnStart)
        .field("looping", &ParticleEffect::looping)
        .field("duration", &ParticleEffect::duration)
        .field("burstCount", &ParticleEffect::burstCount)
        .field("rate", &ParticleEffect::rate)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("startSpeed", &ParticleEffect::startSpeed)
        .field("startSize", &ParticleEffect::startSize)
        .field("startColor", &ParticleEffect::startColor)
        .field("endColor", &ParticleEffect::endColor)
        .field("gravity", &ParticleEffect::gravity)
        .field("shape", &ParticleEffect::shape)
        .field("shapeRadius", &ParticleEffect::shapeRadius)
        .field("shapeAngle", &ParticleEffect::shapeAngle)
        .field("worldSpace", &ParticleEffect::worldSpace)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .field("seed", &ParticleEffect::seed)
        .op("play", &ParticleEffect::play)
        .op("stop", &ParticleEffect::stop)
        .op("clear", &ParticleEffect::clear);
}

void installEffects(Engine& engine) {
    // A second service would count seeds from 1 again. With none, an effect whose seed is 0 falls
    // back to seed 1 and joins no playing list.
    if (!engine.system<EffectsSystem>()) engine.addSystem<EffectsSystem>();
}
}  // namespace engine
