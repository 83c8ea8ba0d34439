#include "engine/effects/effects_system.hpp"

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/effects/particle_effect.hpp"

namespace engine {
namespace {
// Thousands of units' dust effects lie apart in memory and each takes little work: their state is
// asked for this many effects ahead, and their particles half as far ahead, once the state is near.
constexpr std::size_t kStateAhead = 8;
constexpr std::size_t kParticlesAhead = 4;
}  // namespace

void EffectsSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    const std::vector<Component*>& effects = engine.objects().findAllOfType(typeId<ParticleEffect>());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (i + kStateAhead < effects.size())
            static_cast<const ParticleEffect*>(effects[i + kStateAhead])->fetchStateAhead();
        if (i + kParticlesAhead < effects.size())
            static_cast<const ParticleEffect*>(effects[i + kParticlesAhead])->fetchParticlesAhead();
        if (effects[i]->enabled()) static_cast<ParticleEffect*>(effects[i])->simulate(delta);
    }
}
}  // namespace engine
