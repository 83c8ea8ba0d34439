/*
 * Turns the attack animation into arrows: tick asks bowStep whether to loose one, shot places it
 * and records its owner and unit tags, and afterTick pushes it. newArrow and addArrowForce hand
 * the arrow from shot to afterTick, while shooting stays true during the rest and feeds back into
 * bowStep.
 */
#include "game/online/archer.hpp"

#include "engine/physics/rigid_body.hpp"
#include "game/common/arrow.hpp"
#include "game/common/bow.hpp"
#include "game/online/unit.hpp"

namespace game::online {
void Archer::describe(engine::Registry& registry) {
    registry.add<Archer>("Archer")
        .field("arrow", &Archer::arrow)
        .field("arrowSpawner", &Archer::arrowSpawner)
        .field("animationArrow", &Archer::animationArrow);
}

void Archer::onFirstActive() {
    animator = object().get<engine::AnimationController>();
    unit_ = object().get<Unit>();
}

void Archer::tick() {
    if (!animator) return;
    const BowStep step = bowStep(animator->normalizedTime(), animator->getBool("Attacking"), shooting);
    if (step.loose) startRoutine(shot());
    if (animationArrow && animationArrow->activeSelf() != step.showHeldArrow)
        animationArrow->setActive(step.showHeldArrow);
}

engine::Routine Archer::shot() {
    shooting = true;
    if (arrow && arrowSpawner) {
        engine::SceneObject& a = engine().place(arrow, arrowSpawner->position(), arrowSpawner->rotation());
        newArrow = a;
        if (auto* flying = a.get<Arrow>()) {
            flying->arrowOwner = object();
            if (unit_) flying->unitTags = {unit_->masterClientUnit, unit_->clientUnit};
        }
        addArrowForce = true;
    }
    co_await engine::seconds(bowRestSeconds);
    shooting = false;
}

// After every tick, so the arrow made this frame gets its push in this frame.
void Archer::afterTick() {
    if (!addArrowForce || !newArrow || !arrowSpawner) return;
    // Cleared before the push, so an arrow is pushed in one frame only.
    addArrowForce = false;
    // The unit's force is given in the archer's own axes and turned by its rotation; without a
    // unit it is zero.
    const engine::Vec3 force = object().rotation() * (unit_ ? unit_->arrowForce : engine::Vec3(0, 0, 0));
    if (auto* body = newArrow->get<engine::RigidBody>()) body->addForce(force, engine::ForceKind::force);
}
}  // namespace game::online
