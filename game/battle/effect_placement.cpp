/*
 * Places a copy of an effect template and schedules its removal for when its longest non-looping
 * particle effect has run out.
 */
#include "game/battle/effect_placement.hpp"

#include <algorithm>
#include <vector>

#include "engine/effects/particle_effect.hpp"

namespace game::battle {
engine::SceneObject& placeEffect(engine::Engine& engine, const engine::TemplateRef& effect,
                                 const engine::Vec3& position, const engine::Quat& rotation,
                                 engine::SceneObject* parent) {
    engine::SceneObject& copy = engine.place(effect, position, rotation, parent);
    float seconds = 0;
    static thread_local std::vector<engine::ParticleEffect*> effects;
    effects.clear();
    copy.getAllInChildren(effects, true);
    // Looping effects have no end to wait for, so they do not count. A 1 s duration with 0.5 s
    // lifetime keeps the copy 1.5 s.
    for (const engine::ParticleEffect* e : effects)
        if (!e->looping) seconds = std::max(seconds, e->duration + e->lifetime);
    engine.objects().removeAfter(copy, seconds > 0 ? seconds : plainEffectSeconds);
    return copy;
}
}  // namespace game::battle
