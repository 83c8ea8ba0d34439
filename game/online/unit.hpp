#pragma once
// Every fighting unit of an online battle: both players' troops and the wizards' skeletons. The
// master client runs the fighting (targets, walking, strikes, move orders, death, skeleton
// bursts) and streams each unit three times a second; the client's copy glides after the stream.
#include <string>
#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/effects/particle_effect.hpp"
#include "engine/nav/path_agent.hpp"
#include "engine/ui/image.hpp"
#include "game/online/message_set.hpp"
#include "rooms/views/state_stream.hpp"

namespace game::online {
class Unit : public engine::Behaviour, public wire::SideTags, public rooms::views::StateStream {
  public:
    static void describe(engine::Registry& registry);

    // Tuning values from the unit template.
    float health = 0;  // the template's value is the start health
    float damage = 0;  // per second, to a unit or castle part in reach
    float minAttackDistance = 0;
    float castleStoppingDistance = 0;
    engine::TemplateRef dieEffect;
    engine::Ref<engine::ui::Image> healthBar;  // its third ancestor is the bar's world-space panel
    engine::Color masterClientColor{1, 0, 0, 1};
    engine::Color clientColor{0, 0, 1, 1};
    std::string unitType;
    engine::ObjRef selectedObject;
    bool wizard = false;
    engine::Ref<engine::ParticleEffect> spawnEffect;
    int skeletonCount = 0;
    float skeletonDelay = 0;

    // Set at run time.
    std::string attackTag;
    std::string castleAttackTag;
    float startHealth = 0;
    float defaultStoppingDistance = 0;
    engine::ObjRef enemyCastle;
    engine::PathAgent* agent = nullptr;
    std::vector<engine::AnimationController*> anims;
    bool selected = false;
    bool local = false;  // belongs to this peer's player
    engine::Vec3 arrowForce{0, 0, 0};
    bool master = false;
    bool archer = false;
    engine::Vec3 clickedPosition{0, 0, 0};  // the zero vector: no move order
    bool clientStarted = false;
    engine::Vec3 position{0, 0, 0};  // client: the last streamed position
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 lastPosition{0, 0, 0};
    float lastSerializeTime = 0;
    float clientSpeed = 0;

    void onCreate() override;
    void onFirstActive() override;
    void tick() override;

    void SetLocalState(bool isLocal);
    void StartSkeletonSpawner();
    void Die();
    void SpawnSkeleton();

    void writeState(rooms::StreamWriter& out) override;
    void readState(rooms::StreamReader& in, const rooms::views::Origin& from) override;

    // The unit is on the master client's side.
    bool masterSide() const { return master ? local : !local; }
    bool attackingNow() const;

  private:
    bool refusedAsMadeElsewhere();
    void setColorAndTags();
    void followStream(float delta);
    void fightingLogic(float delta);
    void carryOutMoveOrder();
    void fight(float delta);
    void goForCastle();
    void setAttacking(bool on);
    void setAttackState(bool on);
    void face(const engine::Vec3& point);
    void showHealthBar();
    engine::Routine clientStart();
    engine::Routine burstLoop();
    engine::Routine skeletonBurst();
};
}  // namespace game::online
