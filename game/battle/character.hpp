#pragma once
// Every fighting unit of a campaign battle, on both sides: targeting, walking, continuous
// damage, castle attacks, move orders, wandering, skeleton bursts and death.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/effects/particle_effect.hpp"
#include "engine/nav/path_agent.hpp"

namespace game::battle {
class Castle;
class RetargetBatch;
class TargetIndex;
class WalkArea;

class Character : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // What every tick reads comes first, together in the unit's first lines: thousands of units
    // lie apart in memory, and fetchAhead() asks for these lines a few units ahead of the tick.
    // The first few are what fetchAhead() itself reads.
    engine::ObjRef currentTarget;
    engine::PathAgent* agent = nullptr;
    // The "dust" child's effect; none once that child has left the unit (see keepParts).
    engine::ParticleEffect* dustEffect = nullptr;

  private:
    engine::AnimationController* firstAnimator_ = nullptr;  // the first of `animators`

  public:
    float lives = 0;
    float startLives = 0;
    engine::ObjRef castle;
    engine::Vec3 castleAttackPosition{0, 0, 0};
    float damage = 0;
    float minAttackDistance = 0;
    float castleStoppingDistance = 0;
    // What the unit asks of its path agent this frame (handed to the agent at the end of the
    // tick; without an agent the unit stands where it is).
    float stoppingDistance = 0;
    float defaultStoppingDistance = 0;
    engine::Vec3 destination{0, 0, 0};
    bool hasDestination = false;
    bool isStopped = false;
    // Set by the player's selection and by this behaviour.
    bool selected = false;
    bool goingToClickedPos = false;
    bool wizardSpawns = false;
    // "Attacking" as last set on every animation controller, "Spawning" on the first one.
    bool attacking = false;
    bool spawning = false;
    engine::AudioSource* source = nullptr;

  private:
    bool dying_ = false;
    bool firstAnimatorOnUnit_ = false;  // on the unit's own object, so as long-lived as the unit
    // What the unit reads of its animators, its dust and its sound every frame, kept in the unit
    // and written when it changes: thousands of units' animators and sources lie apart in
    // memory, and the unit is the only one to set their "Attacking" and their clip.
    enum class Written : std::uint8_t { nothing, off, on };
    Written attackingWritten_ = Written::nothing;  // on every animator, by setAttacking
    bool attackingFirst_ = false;  // the first animator's "Attacking" read back after that write
    std::uint32_t departuresSeen_ = 0;  // the unit's departures count when its parts were looked over
    const engine::AudioClipRef* clipSwitched_ = nullptr;  // the field last handed to the source
    // The running engine, kept at attaching: Component::engine() goes through the object and
    // its store, a line of the object no tick of the unit reads otherwise.
    engine::Engine* engine_ = nullptr;
    // The batch's requests this unit has made its choice for; a copy starts from the batch's.
    RetargetBatch* batch_ = nullptr;
    std::uint64_t seenRequests_ = 0;
    // The castle part's and the target's behaviours, as last looked up on the objects named
    // beside them: looked up again only when those objects change (a lookup goes over the
    // object's components with a dynamic_cast each, in another part of memory).
    Castle* castlePart_ = nullptr;
    engine::ObjRef castlePartOf_;
    Character* targetUnit_ = nullptr;
    engine::ObjRef targetUnitOf_;

    // What the target choice reads (every unit chooses again after each death or placement).
    // What the last target choice saw: the versions of the unit's own tag (its place) and of
    // `attackTag` (the candidates' places), and what it chose. The same inputs choose the same
    // target again, so a choice with nothing changed since is skipped.
    struct TargetChoice {
        bool made = false;
        std::uint64_t ownVersion = 0, candidatesVersion = 0;
        engine::ObjRef chosen;
    };
    // A tag's version counter, looked up again only when the tag's name changes.
    struct TagWatch {
        std::string tag;
        const std::uint64_t* version = nullptr;
    };
    TargetChoice lastChoice_;
    TagWatch ownTag_, candidateTag_;
    TargetIndex* targets_ = nullptr;

  public:
    std::string attackTag;
    // Tuning values from the unit template.
    int addGold = 0;
    std::string attackCastleTag;
    engine::TemplateRef dieParticles;
    engine::TemplateRef ragdoll;
    engine::AudioClipRef attackAudio;
    engine::AudioClipRef runAudio;
    bool wizard = false;
    engine::Ref<engine::ParticleEffect> spawnEffect;
    engine::TemplateRef skeleton;
    int skeletonAmount = 0;
    float newSkeletonsWaitTime = 1;

    engine::ObjRef selectedObject;
    // On the unit's own tree, found at the start; those whose objects left it since are dropped.
    std::vector<engine::AnimationController*> animators;
    engine::ObjRef health;
    engine::ObjRef healthbar;
    engine::Ref<WalkArea> area;
    engine::Vec3 targetPosition{0, 0, 0};
    engine::Vec3 randomTarget{0, 0, 0};

    // "Attacking" as the first animation controller has it (the flag above without one).
    bool attackingNow();
    // The animator attackingNow() answers for (the first of `animators`), or none.
    const engine::AnimationController* firstAnimator() {
        keepParts();
        return firstAnimator_;
    }

    void onAttach() override;
    void onFirstActive() override;
    void fetchAhead() const override;
    void tick() override;

    void findClosestCastle();
    void findCurrentTarget();
    // Makes the choice the last retargeting of every unit asked for, if it is still waiting
    // (see RetargetBatch).
    void catchUpTarget();
    void checkForClickedPosition();
    engine::Vec3 getRandomPosition(const WalkArea& walkArea);
    void spawnSkeleton();
    engine::Routine spawnSkeletons();
    engine::Routine die();

    // A move order to a point on the battle ground (a tap or right-click of the player).
    void orderMoveTo(const engine::Vec3& point);
    bool dying() const { return dying_; }

  private:
    friend class RetargetBatch;
    engine::Engine& engine() const { return *engine_; }
    // The target choice among the objects of `attackTag` that had joined by `joinedBy`.
    void chooseTarget(std::uint64_t joinedBy);
    void setAttacking(bool on);
    void setSpawning(bool on);
    void switchAudio(const engine::AudioClipRef& clip);
    void updateDust();
    void showHealthBar();
    void wander();
    void fightTarget(Character& target, engine::SceneObject& targetObject);
    void attackCastle();
    void startDeath();
    void setDestination(const engine::Vec3& point);
    void steer();
    std::uint64_t versionOf(TagWatch& watch, const std::string& tag);
    Character& targetUnit(engine::SceneObject& target);
    Castle* castlePart();

    // The dust effect and the animators lie on objects of the unit's tree, and removing such an
    // object frees them: whenever the tree lost an object (its departures count moved), those
    // whose objects left it are dropped, before any of them is read again.
    void keepParts() {
        if (object().departures() != departuresSeen_) dropPartsThatLeft();
    }
    void dropPartsThatLeft();
    void keepPartObjects();
    engine::ObjRef dustObject_;                     // the object of `dustEffect`
    std::vector<engine::ObjRef> animatorObjects_;  // the object of each of `animators`
    // Where "Attacking" and "Spawning" sit in the first animator's file (the one read every
    // frame), found once and kept inside the unit; the other animators are set by name.
    mutable engine::ParameterSlot attackingSlot_, spawningSlot_;
};
}  // namespace game::battle
