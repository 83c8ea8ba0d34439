#include "engine/anim/animation_system.hpp"

#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"

namespace engine {
// Posing writes the controllers' parts alone, so it runs while the crowd moves the agents (on a
// worker, when the engine has one). Before the agents' objects move or after makes no difference
// to a part: either way it ends up dirty and read again from the moved unit. Not so for a
// controller that poses its own object or a tagged part: it and every controller after it wait
// for the motion phase's last step, so the controllers still pose in their order.
void AnimationSystem::motionObjectWork(Engine& engine) {
    posedBeforeAgents_ = advanceFrom(engine, 0, true);
}

void AnimationSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::motion) return;
    advanceFrom(engine, posedBeforeAgents_, false);
    posedBeforeAgents_ = 0;
}

std::size_t AnimationSystem::advanceFrom(Engine& engine, std::size_t first, bool beforeAgents) {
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
    for (std::size_t i = first; i < all.size(); ++i) {
        if (i + lineAhead < all.size()) __builtin_prefetch(all[i + lineAhead]);
        if (const AnimationController* c = posing(i + selfAhead)) c->prefetchSelf();
        if (const AnimationController* c = posing(i + stateAhead)) c->prefetchState();
        if (const AnimationController* c = posing(i + partsAhead)) c->prefetchParts();
        if (!all[i]->enabled()) continue;
        auto* c = static_cast<AnimationController*>(all[i]);
        if (!beforeAgents)
            c->advance(delta);
        else if (!c->advanceBeforeAgents(delta))
            return i;
    }
    return all.size();
}
}  // namespace engine
