#include "engine/anim/animation_system.hpp"

#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"

namespace engine {
void AnimationSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    for (Component* c : engine.objects().findAllOfType(typeId<AnimationController>()))
        if (c->enabled()) static_cast<AnimationController*>(c)->advance(delta);
}
}  // namespace engine
