#include "game/battle/archer.hpp"

#include "engine/physics/physics_shape.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/common/archer_force.hpp"
#include "game/common/arrow.hpp"
#include "game/common/bow.hpp"
#include "game/battle/character.hpp"

namespace game::battle {
void archer::describe(engine::Registry& registry) {
    registry.add<archer>("archer")
        .field("arrow", &archer::arrow)
        .field("arrowLayer", &archer::arrowLayer)
        .field("arrowSpawner", &archer::arrowSpawner)
        .field("animationArrow", &archer::animationArrow);
}

void archer::onFirstActive() {
    unit_ = object().get<Character>();
    animator = object().get<engine::AnimationController>();
}

// The tick reads the animator's clock and switches the held arrow on or off: both lie apart in
// memory. The animator is on the bow's own object, so as long-lived as the bow; the arrow's
// object stays in memory once removed.
void archer::fetchAhead() const {
    if (animator) {
        const auto* first = reinterpret_cast<const char*>(animator);
        for (std::size_t at = 0; at < sizeof(engine::AnimationController); at += 64) __builtin_prefetch(first + at);
        __builtin_prefetch(first + sizeof(engine::AnimationController) - 1);
    }
    animationArrow.fetchAhead();
}

void archer::tick() {
    if (!animator) return;
    cycleStep(animator->normalizedTime(), attackingNow());
}

// The unit keeps what it last wrote to its first animator's "Attacking" (it is the only one to
// set it); when that animator is the bow's, the value is read there, sparing a read of the
// animator's parameters, which lie apart in memory.
bool archer::attackingNow() const {
    if (unit_ && unit_->firstAnimator() == animator) return unit_->attackingNow();
    return animator->getBool("Attacking", attackingSlot_);
}

void archer::cycleStep(float t, bool attacking) {
    const BowStep step = bowStep(t, attacking, shooting);
    if (step.loose) startRoutine(Shoot());
    if (animationArrow) animationArrow->setActive(step.showHeldArrow);
}

engine::Routine archer::Shoot() {
    shooting = true;
    engine::SceneObject& a = engine().place(arrow, arrowSpawner->position(), arrowSpawner->rotation());
    newArrow = a;
    if (auto* shape = a.get<engine::PhysicsShape>(); shape && !arrowLayer.empty()) shape->setLayer(arrowLayer);
    if (Arrow* behaviour = a.get<Arrow>()) behaviour->arrowOwner = object();
    addArrowForce = true;
    co_await engine::seconds(bowRestSeconds);
    shooting = false;
}

engine::Vec3 archer::aimPoint() const {
    if (unit_ && unit_->currentTarget) return unit_->currentTarget->position();
    return unit_ ? unit_->castleAttackPosition : object().position();
}

void archer::afterTick() {
    if (!addArrowForce || !newArrow || !arrowSpawner) return;
    const engine::Vec3 aim = aimPoint();
    shootingForce = glm::distance(object().position(), aim);
    const engine::Vec3 world = object().rotation() * arrowForceLocal(object().position(), aim);
    if (auto* body = newArrow->get<engine::RigidBody>()) body->addForce(world, engine::ForceKind::force);
    addArrowForce = false;
}
}  // namespace game::battle
