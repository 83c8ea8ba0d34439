#include "engine/anim/animation_system.hpp"

#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"

namespace engine {
void AnimationSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    const auto& all = engine.objects().findAllOfType(typeId<AnimationController>());
    // Controllers lie apart in memory: asking for those a few places ahead, and for their state,
    // lets the loads overlap with the posing of this one.
    constexpr std::size_t controllersAhead = 8, stateAhead = 4;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + controllersAhead < all.size()) __builtin_prefetch(all[i + controllersAhead]);
        if (i + stateAhead < all.size()) static_cast<const AnimationController*>(all[i + stateAhead])->prefetch();
        if (all[i]->enabled()) static_cast<AnimationController*>(all[i])->advance(delta);
    }
}
}  // namespace engine
