#pragma once
// An online archer's bow, on both peers: an arrow is loosed as the attack animation completes a
// cycle, pushed with the unit's arrow force (worked out on the master client and streamed to the
// client), and the arrow on the bow shows during the draw. Arrows are local and deal no damage.
#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"

namespace game::online {
class Unit;

class Archer : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::TemplateRef arrow;      // carries the arrow behaviour and a physics body
    engine::ObjRef arrowSpawner;    // where arrows start, with their starting rotation
    engine::ObjRef animationArrow;  // the arrow held on the bow

    engine::AnimationController* animator = nullptr;
    bool shooting = false;  // a shot was made less than half a second ago
    engine::ObjRef newArrow;
    bool addArrowForce = false;

    void onFirstActive() override;
    void tick() override;
    void afterTick() override;

  private:
    engine::Routine shot();
    Unit* unit_ = nullptr;
};
}  // namespace game::online
