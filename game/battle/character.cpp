#include "game/battle/character.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/slider.hpp"
#include "game/common/battle_events.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/effect_placement.hpp"
#include "game/battle/manager.hpp"
#include "game/battle/mobile.hpp"
#include "game/battle/retarget_batch.hpp"
#include "game/battle/target_index.hpp"
#include "game/common/pointer_ray.hpp"
#include "game/common/primary_pointer.hpp"
#include "game/battle/targeting.hpp"
#include "game/battle/walk_area.hpp"
#include "game/common/random.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
void Character::describe(engine::Registry& registry) {
    registry.add<Character>("Character")
        .field("lives", &Character::lives)
        .field("damage", &Character::damage)
        .field("minAttackDistance", &Character::minAttackDistance)
        .field("castleStoppingDistance", &Character::castleStoppingDistance)
        .field("addGold", &Character::addGold)
        .field("attackTag", &Character::attackTag)
        .field("attackCastleTag", &Character::attackCastleTag)
        .field("dieParticles", &Character::dieParticles)
        .field("ragdoll", &Character::ragdoll)
        .field("attackAudio", &Character::attackAudio)
        .field("runAudio", &Character::runAudio)
        .field("wizard", &Character::wizard)
        .field("spawnEffect", &Character::spawnEffect)
        .field("skeleton", &Character::skeleton)
        .field("skeletonAmount", &Character::skeletonAmount)
        .field("newSkeletonsWaitTime", &Character::newSkeletonsWaitTime)
        .op("findClosestCastle", &Character::findClosestCastle)
        .op("findCurrentTarget", &Character::findCurrentTarget)
        .op("spawnSkeleton", &Character::spawnSkeleton);
}

void Character::onAttach() {
    engine_ = &Component::engine();
    batch_ = &retargetBatch(engine());
    seenRequests_ = batch_->requests();
}

void Character::onFirstActive() {
    source = object().get<engine::AudioSource>();
    selected = false;
    goingToClickedPos = false;
    agent = object().get<engine::PathAgent>();
    if (agent) stoppingDistance = agent->stoppingDistance;
    animators.clear();
    object().getAllInChildren(animators, true);
    firstAnimator_ = animators.empty() ? nullptr : animators.front();
    firstAnimatorOnUnit_ = firstAnimator_ && &firstAnimator_->object() == &object();
    attackingWritten_ = Written::nothing;
    clipSwitched_ = nullptr;
    health = object().findChild("Health");
    if (health) {
        healthbar = health->findChild("Healthbar");
        health->setActive(false);
    }
    selectedObject = object().findChild("selected object");
    if (selectedObject) selectedObject->setActive(false);
    if (auto* bar = healthbar ? healthbar->get<engine::ui::Slider>() : nullptr) bar->maxValue = lives;
    startLives = lives;
    defaultStoppingDistance = stoppingDistance;
    findClosestCastle();
    if (engine::SceneObject* dust = object().findChild("dust"))
        dustEffect = dust->get<engine::ParticleEffect>();
    keepPartObjects();
    if (wizard) startRoutine(spawnSkeletons());
    area = engine().objects().findOfType<WalkArea>();
}

void Character::keepPartObjects() {
    departuresSeen_ = object().departures();
    dustObject_ = dustEffect ? engine::ObjRef(&dustEffect->object()) : engine::ObjRef();
    animatorObjects_.clear();
    for (const engine::AnimationController* a : animators) animatorObjects_.emplace_back(&a->object());
}

// Only the kept objects are looked at: a part whose object left may be freed already. A part
// removed with its object still in the tree stays in memory until that object goes.
void Character::dropPartsThatLeft() {
    departuresSeen_ = object().departures();
    const auto inTree = [this](const engine::ObjRef& kept) {
        const engine::SceneObject* o = kept.get();
        return o && (o == &object() || o->isDescendantOf(object()));
    };
    if (dustEffect && !inTree(dustObject_)) {
        dustEffect = nullptr;
        dustObject_.reset();
    }
    const bool firstLeft = !animators.empty() && !inTree(animatorObjects_.front());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < animators.size(); ++i)
        if (inTree(animatorObjects_[i])) {
            animators[kept] = animators[i];
            animatorObjects_[kept++] = animatorObjects_[i];
        }
    animators.resize(kept);
    animatorObjects_.resize(kept);
    if (!firstLeft) return;
    // What the unit wrote to the animator that left says nothing of the one first now.
    firstAnimator_ = animators.empty() ? nullptr : animators.front();
    firstAnimatorOnUnit_ = firstAnimator_ && animatorObjects_.front() == &object();
    attackingWritten_ = Written::nothing;
}

void Character::findClosestCastle() {
    engine::SceneObject* best = castle.get();
    const auto& parts = engine().objects().findAllWithTag(attackCastleTag);
    if (engine::SceneObject* found = nearestObject(object().position(), nullptr, parts)) best = found;
    castle = best;
    if (castle) castleAttackPosition = castle->position();
}

std::uint64_t Character::versionOf(TagWatch& watch, const std::string& tag) {
    if (!watch.version || watch.tag != tag) {
        watch.tag = tag;
        watch.version = &engine().objects().tagVersionCounter(tag);
    }
    return *watch.version;
}

void Character::findCurrentTarget() { chooseTarget(UINT64_MAX); }

void Character::catchUpTarget() {
    if (!batch_ || seenRequests_ == batch_->requests()) return;
    seenRequests_ = batch_->requests();
    chooseTarget(batch_->joinedBy());
}

// Every death and every placement makes every unit choose again, so the check that nothing
// changed is two counters read through kept pointers. With nothing changed since the last whole
// choice, the objects that had joined by any later moment are those it saw.
void Character::chooseTarget(std::uint64_t joinedBy) {
    engine::ObjectStore& objects = engine().objects();
    // The unit's own place is covered by its tag's version only while it is in that tag's index.
    const bool placeTracked = !object().tag().empty() && object().activeInHierarchy();
    const std::uint64_t own = versionOf(ownTag_, object().tag());
    const std::uint64_t candidates = versionOf(candidateTag_, attackTag);
    if (placeTracked && lastChoice_.made && lastChoice_.ownVersion == own &&
        lastChoice_.candidatesVersion == candidates && lastChoice_.chosen == currentTarget)
        return;
    if (!targets_) targets_ = &targetIndex(engine());
    currentTarget =
        targets_->chooseTarget(objects, attackTag, object().position(), currentTarget.get(), joinedBy);
    // A choice among fewer objects than the tags hold now is no whole choice to skip by.
    const bool whole = joinedBy >= objects.tagJoins();
    lastChoice_ = {placeTracked && whole, own, candidates, currentTarget};
}

void Character::setDestination(const engine::Vec3& point) {
    destination = point;
    hasDestination = true;
}

void Character::steer() {
    if (!agent) return;
    agent->stoppingDistance = stoppingDistance;
    agent->setStopped(isStopped);
    if (hasDestination) agent->setDestination(destination);
}

void Character::checkForClickedPosition() {
    if (!selected) return;
    const engine::InputState& input = engine().input();
    const bool touch = engine().objects().find("Mobile") != nullptr;
    const bool ordered = touch ? primaryDown(input) && Mobile::selectionModeMove : input.mouseDown(1);
    if (!ordered) return;
    const auto hit = castPointerRay(engine(), touch ? primaryPosition(input) : input.pointer());
    if (!hit || !hit->object || !hit->object->compareTag(tags::battleGround)) return;
    orderMoveTo(hit->point);
}

engine::Vec3 Character::getRandomPosition(const WalkArea& walkArea) {
    const float dx = random::range(-walkArea.area.x / 2, walkArea.area.x / 2);
    const float dz = random::range(-walkArea.area.z / 2, walkArea.area.z / 2);
    const engine::Vec3 from{walkArea.center.x + dx, walkArea.center.y + walkArea.area.y / 2,
                            walkArea.center.z + dz};
    const engine::PhysicsWorld* physics = engine::physicsWorld(engine());
    const auto hit = physics ? physics->castRayDown(from, walkArea.area.y) : std::nullopt;
    return hit ? hit->point : engine::Vec3(0, 0, 0);
}

void Character::orderMoveTo(const engine::Vec3& point) {
    isStopped = false;
    setDestination(point);
    targetPosition = point;
    goingToClickedPos = true;
    setAttacking(false);
    switchAudio(runAudio);
    if (engine::SceneObject* marker = CharacterManager::target.get()) {
        marker->setPosition(point);
        marker->setActive(true);
    }
}

// Setting a parameter to the value it holds changes nothing, so a value the unit wrote last
// time is not written again.
void Character::setAttacking(bool on) {
    keepParts();
    attacking = on;
    const Written value = on ? Written::on : Written::off;
    if (attackingWritten_ == value) return;
    for (std::size_t i = 0; i < animators.size(); ++i)
        if (i == 0)
            animators[i]->setBool("Attacking", attackingSlot_, on);
        else
            animators[i]->setBool("Attacking", on);
    attackingWritten_ = value;
    attackingFirst_ = firstAnimator_ && firstAnimator_->getBool("Attacking", attackingSlot_);
}

void Character::setSpawning(bool on) {
    keepParts();
    spawning = on;
    if (firstAnimator_) firstAnimator_->setBool("Spawning", spawningSlot_, on);
}

bool Character::attackingNow() {
    keepParts();
    if (!firstAnimator_) return attacking;
    if (attackingWritten_ != Written::nothing) return attackingFirst_;
    return firstAnimator_->getBool("Attacking", attackingSlot_);  // as its controller file starts it
}

void Character::switchAudio(const engine::AudioClipRef& clip) {
    if (!source || clipSwitched_ == &clip) return;  // handed over before and not changed since
    clipSwitched_ = &clip;
    if (source->clip == clip) return;
    source->setClip(clip);
    source->play();
}

void Character::updateDust() {
    if (!dustEffect) return;
    const bool fighting = attackingNow();
    if (!fighting && !dustEffect->isPlaying())
        dustEffect->play();
    else if (fighting && dustEffect->isPlaying())
        dustEffect->stop();
}

// The unit's own lines that the tick reads, its object's tag (the target choice reads it), its
// path agent, first animator and target lie apart in memory, and each tick reads them. This
// runs before the tick has looked over its parts (keepParts), so it asks only for what lives as
// long as the unit: its own object's components and the target's object (objects stay in
// memory). The dust effect, on a child, is asked for at the tick's start.
void Character::fetchAhead() const {
    const auto* first = reinterpret_cast<const char*>(&currentTarget);
    const auto* end = reinterpret_cast<const char*>(&attackTag + 1);
    for (const char* at = first + 64; at < end; at += 64) __builtin_prefetch(at);
    __builtin_prefetch(end - 1);
    __builtin_prefetch(&object().tag());
    if (agent) __builtin_prefetch(&agent->stoppingDistance);
    if (firstAnimatorOnUnit_) __builtin_prefetch(firstAnimator_);
    currentTarget.fetchAhead();
}

void Character::tick() {
    keepParts();
    // The dust check below reads the effect, which lies apart from the unit: asked for now, it
    // arrives while the target is caught up and chosen.
    if (dustEffect) dustEffect->fetchStateAhead();
    catchUpTarget();  // before anything of this tick looks at the target
    bool noCastle = false;
    if (!castle) {
        findClosestCastle();
        noCastle = true;
    }
    if (lives != startLives) showHealthBar();
    if (!currentTarget)
        findCurrentTarget();
    else
        noCastle = false;
    if (lives < 1) startDeath();
    updateDust();
    checkForClickedPosition();

    if (noCastle && !goingToClickedPos) {
        wander();
        return steer();
    }
    if (stoppingDistance != defaultStoppingDistance) stoppingDistance = defaultStoppingDistance;

    const engine::Vec3 here = object().position();
    if (goingToClickedPos) {
        // A unit under orders neither fights nor attacks the castle.
        if (glm::distance(here, targetPosition) < stoppingDistance + 1) {
            goingToClickedPos = false;
            if (!wizardSpawns) isStopped = false;
        }
        return steer();
    }
    if (engine::SceneObject* t = currentTarget.get();
        t && glm::distance(here, t->position()) < minAttackDistance)
        fightTarget(targetUnit(*t), *t);
    else
        attackCastle();
    steer();
}

void Character::showHealthBar() {
    if (!health) return;
    if (!health->activeSelf()) health->setActive(true);
    // Turned towards the camera here; its canvas lies flat in the picture once the frame's motion
    // is done (the layout turns it, as the unit may turn again while it walks).
    if (const engine::Camera* camera = engine::Camera::main(engine()))
        health->lookAt(object().position() * 2.0f - camera->object().position());
    if (auto* bar = healthbar ? healthbar->get<engine::ui::Slider>() : nullptr) bar->setValue(lives);
}

// `target` is currentTarget's object, alive: a behaviour looked up on it stays in memory until
// it goes (a removed component is kept until then), so only a removal needs a look again.
Character& Character::targetUnit(engine::SceneObject& target) {
    if (!targetUnitOf_.sameAs(currentTarget) || !targetUnit_ || targetUnit_->removed()) {
        targetUnitOf_ = currentTarget;
        targetUnit_ = target.get<Character>();
    }
    return *targetUnit_;
}

Castle* Character::castlePart() {
    engine::SceneObject* part = castle.get();
    if (!part) return nullptr;
    if (!castlePartOf_.sameAs(castle) || !castlePart_ || castlePart_->removed()) {
        castlePartOf_ = castle;
        castlePart_ = part->get<Castle>();
    }
    return castlePart_;
}

void Character::fightTarget(Character& target, engine::SceneObject& targetObject) {
    const engine::Vec3 here = object().position();
    const engine::Vec3 there = targetObject.position();
    if (!wizardSpawns) isStopped = false;
    setDestination(there);
    const float d = glm::distance(here, there);
    if (d <= stoppingDistance) {
        object().lookAt({there.x, here.y, there.z});
        setAttacking(true);
        switchAudio(attackAudio);
        target.lives -= damage * engine().time().delta;
    }
    if (attackingNow() && d > stoppingDistance && !wizardSpawns) {
        setAttacking(false);
        switchAudio(runAudio);
    }
}

void Character::attackCastle() {
    if (!wizardSpawns) isStopped = false;
    setDestination(castleAttackPosition);
    Castle* part = castlePart();
    if (part &&
        glm::distance(object().position(), castleAttackPosition) <= castleStoppingDistance + part->size) {
        isStopped = true;
        setAttacking(true);
        part->lives -= damage * engine().time().delta;
        switchAudio(attackAudio);
    } else if (!wizardSpawns) {
        isStopped = false;
        setAttacking(false);
        switchAudio(runAudio);
    }
}

void Character::wander() {
    if (!area) return;
    if (stoppingDistance > 2) stoppingDistance = 2;
    const bool none = glm::dot(randomTarget, randomTarget) < 1e-10f;
    if (none || glm::distance(object().position(), randomTarget) < 3) randomTarget = getRandomPosition(*area);
    if (glm::dot(randomTarget, randomTarget) < 1e-10f) return;
    if (attackingNow()) {
        setAttacking(false);
        switchAudio(runAudio);
    }
    isStopped = false;
    setDestination(randomTarget);
}

void Character::startDeath() {
    // Pays and counts once, however many frames pass before the removal.
    if (dying_) return;
    dying_ = true;
    startRoutine(die());
}

engine::Routine Character::die() {
    engine::SceneObject& self = object();
    if (!ragdoll) {
        engine::SceneObject* manager = engine().objects().find("Manager");
        if (dieParticles)
            placeEffect(engine(), dieParticles, self.position() + engine::Vec3(0, 2, 0), self.rotation(),
                        manager);
    } else {
        engine().place(ragdoll, self.position(), self.rotation());
    }
    CharacterManager::gold += addGold;
    if (self.compareTag(tags::enemy)) ++Manager::enemiesKilled;
    retargetBatch(engine()).requestAll(engine(), this);
    if (BattleEvents::listening())
        BattleEvents::emit("unit died", {{"unit", self.name()}, {"side", self.tag()}, {"gold", addGold}});
    co_await engine::endOfFrame();
    engine().objects().remove(self);
}

void Character::spawnSkeleton() {
    const engine::Vec3 p = object().position();
    const float r1 = random::range(1.0f, 2.0f);
    const float r2 = random::range(-0.5f, 0.5f);
    engine().place(skeleton, {p.x + r1, p.y, p.z + r2}, engine::Quat(1, 0, 0, 0));
}

engine::Routine Character::spawnSkeletons() {
    for (;;) {
        if (spawnEffect) spawnEffect->stop();
        while (attackingNow() ||
               (currentTarget &&
                glm::distance(object().position(), currentTarget->position()) < minAttackDistance))
            co_await engine::seconds(newSkeletonsWaitTime);
        wizardSpawns = true;
        isStopped = true;
        if (agent) agent->setStopped(true);
        setSpawning(true);
        co_await engine::seconds(0.5f);
        if (spawnEffect) spawnEffect->play();
        const int amount = skeletonAmount;
        for (int i = 0; i < amount; ++i) {
            spawnSkeleton();
            co_await engine::seconds(2.0f / static_cast<float>(amount));
        }
        if (spawnEffect) spawnEffect->stop();
        co_await engine::seconds(0.5f);
        wizardSpawns = false;
        setSpawning(false);
        co_await engine::seconds(newSkeletonsWaitTime);
    }
}
}  // namespace game::battle
