#include "engine/anim/animation_system.hpp"

#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"

namespace engine {
void AnimationSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    const float delta = engine.time().delta;
    const auto& all = engine.objects().findAllOfType(typeId<AnimationController>());
    // Controllers and the parts they pose lie apart in memory: asking for each controller's first
    // line (whether it is on) a few places ahead, then for the rest of those that will pose, their
    // state and parts list, then their parts, lets the loads overlap with the posing of this one.
    // Switched-off controllers cost the first line alone.
    constexpr std::size_t lineAhead = 8, selfAhead = 6, stateAhead = 4, partsAhead = 2;
    const auto posing = [&all](std::size_t i) -> const AnimationController* {
        return i < all.size() && all[i]->enabled() ? static_cast<const AnimationController*>(all[i]) : nullptr;
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + lineAhead < all.size()) __builtin_prefetch(all[i + lineAhead]);
        if (const AnimationController* c = posing(i + selfAhead)) c->prefetchSelf();
        if (const AnimationController* c = posing(i + stateAhead)) c->prefetchState();
        if (const AnimationController* c = posing(i + partsAhead)) c->prefetchParts();
        if (all[i]->enabled()) static_cast<AnimationController*>(all[i])->advance(delta);
    }
}
}  // namespace engine
