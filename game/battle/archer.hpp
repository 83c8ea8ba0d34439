#pragma once
// An archer unit's bow: looses an arrow as the attack cycle completes and pushes it on an arc
// toward the unit's target or castle point; shows the arrow in hand during the draw.
#include <string>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"

namespace game::battle {
class Character;

class archer : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // What every frame's tick and after-tick read comes first, in the lines the frame loop asks
    // for ahead: thousands of bows lie apart in memory.
    engine::AnimationController* animator = nullptr;

  private:
    Character* unit_ = nullptr;

  public:
    engine::ObjRef animationArrow;
    bool shooting = false;
    bool addArrowForce = false;

    engine::TemplateRef arrow;
    // The collision layer of the arrows it looses (the arrow template's own when empty): the
    // battle keeps each side's arrows apart from that side's units.
    std::string arrowLayer;
    engine::ObjRef arrowSpawner;
    engine::ObjRef newArrow;
    float shootingForce = 0;

    void onFirstActive() override;
    void fetchAhead() const override;
    void tick() override;
    void afterTick() override;

    engine::Routine Shoot();
    // One frame of the draw-and-loose cycle at phase t (0 to 1) of the attack animation.
    void cycleStep(float phase, bool attacking);
    // The aim point: the current target if any, else the castle point.
    engine::Vec3 aimPoint() const;

  private:
    bool attackingNow() const;
    mutable engine::ParameterSlot attackingSlot_;  // where "Attacking" sits in the animator's file
};
}  // namespace game::battle
