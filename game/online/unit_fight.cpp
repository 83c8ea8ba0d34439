// The online unit's fighting logic: move orders first, then the nearest enemy unit in reach, else
// the nearest part of the other castle; a unit whose health is gone dies in the same frame. It
// runs on the master client, and on the client only during a unit's first second.
#include "game/common/archer_force.hpp"
#include "game/common/nearest.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/no_point.hpp"
#include "game/online/unit.hpp"

namespace game::online {
namespace {
// The reach of a blow: the path agent halts within its stopping distance and walks again beyond
// 0.1 more, so a unit standing where its agent halted is in reach.
constexpr float reachMargin = 0.1f;
constexpr float orderStoppingDistance = 2.0f;
}  // namespace

void Unit::fightingLogic(float delta) {
    if (!isNoPoint(clickedPosition))
        carryOutMoveOrder();
    else
        fight(delta);
    if (health <= 0) Die();
}

// While an order runs the unit ignores enemies.
void Unit::carryOutMoveOrder() {
    if (!agent) {
        clickedPosition = {0, 0, 0};
        return;
    }
    agent->setDestination(clickedPosition);
    if (agent->stoppingDistance != orderStoppingDistance) {
        agent->setStopped(false);
        agent->stoppingDistance = orderStoppingDistance;
    }
    if (glm::distance(object().position(), clickedPosition) < agent->stoppingDistance + reachMargin) {
        agent->stoppingDistance = defaultStoppingDistance;
        clickedPosition = {0, 0, 0};
    } else if (attackingNow()) {
        setAttacking(false);
    }
}

void Unit::fight(float delta) {
    const engine::Vec3 here = object().position();
    const Nearest target =
        attackTag.empty() ? Nearest{} : nearestOf(here, engine().objects().findAllWithTag(attackTag));
    if (target.object && target.distance <= minAttackDistance) {
        const engine::Vec3 there = target.object->position();
        bool attacking = false;
        if (agent) {
            agent->setDestination(there);
            if (agent->stopped()) agent->setStopped(false);
        }
        const float stop = agent ? agent->stoppingDistance : 0;
        if (target.distance < stop + reachMargin) {
            if (Unit* enemy = target.object->get<Unit>()) enemy->health -= delta * damage;
            face(there);
            attacking = true;
        }
        if (attackingNow() != attacking) setAttacking(attacking);
        if (archer) arrowForce = arrowForceLocal(here, there);
        return;
    }
    goForCastle();
}

void Unit::goForCastle() {
    engine::SceneObject* part = enemyCastle.get();
    if (!part) {
        if (!castleAttackTag.empty())
            enemyCastle = nearestOf(object().position(), engine().objects().findAllWithTag(castleAttackTag)).object;
        return;
    }
    const engine::Vec3 there = part->position();
    if (archer) arrowForce = arrowForceLocal(object().position(), there);
    if (glm::distance(object().position(), there) < castleStoppingDistance) {
        if (CastleMultiplayer* castle = castleOf(*part)) castle->AttackCastle(*part, damage);
        face(there);
        setAttackState(true);
    } else {
        if (agent) agent->setDestination(there);
        setAttackState(false);
    }
}

void Unit::setAttacking(bool on) {
    for (engine::AnimationController* a : anims) a->setBool("Attacking", on);
}

// A unit striking a castle part stands still; one striking another unit keeps following it.
void Unit::setAttackState(bool on) {
    if (attackingNow() != on) setAttacking(on);
    if (agent && agent->stopped() != on) agent->setStopped(on);
}

void Unit::face(const engine::Vec3& point) {
    object().lookAt({point.x, object().position().y, point.z});
}
}  // namespace game::online
