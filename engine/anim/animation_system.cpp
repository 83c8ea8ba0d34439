#include "engine/anim/animation_system.hpp"

#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"

namespace engine {
void AnimationSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    const auto& all = engine.objects().findAllOfType(typeId<AnimationController>());
    // Controllers and the parts they pose lie apart in memory: asking for the controllers a few
    // places ahead, then for the state and parts list of those that will pose, then for their
    // parts, lets the loads overlap with the posing of this one. Switched-off controllers' state
    // is not asked for (a thousand standing units would fetch three times the memory they read).
    constexpr std::size_t controllersAhead = 8, stateAhead = 4, partsAhead = 2;
    const auto at = [&all](std::size_t i) { return static_cast<const AnimationController*>(all[i]); };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + controllersAhead < all.size()) at(i + controllersAhead)->prefetchSelf();
        if (i + stateAhead < all.size() && all[i + stateAhead]->enabled()) at(i + stateAhead)->prefetchState();
        if (i + partsAhead < all.size() && all[i + partsAhead]->enabled()) at(i + partsAhead)->prefetchParts();
        if (all[i]->enabled()) static_cast<AnimationController*>(all[i])->advance(delta);
    }
}
}  // namespace engine
