#include "engine/effects/effects_system.hpp"

#include "engine/core/engine.hpp"
#include "engine/effects/particle_effect.hpp"

namespace engine {
void EffectsSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    for (Component* c : engine.objects().findAllOfType(typeId<ParticleEffect>()))
        if (c->enabled()) static_cast<ParticleEffect*>(c)->simulate(delta);
}
}  // namespace engine
