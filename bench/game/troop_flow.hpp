#pragma once
// Keeps both armies flowing onto the field until each holds its share of the wanted number of
// units: the player's fighting troops through the deployment manager's own placing (which makes
// every unit re-choose its target, as a tap does; the flow's troops cost the player nothing), the
// enemies as copies of the spawner's three templates at its spawn points. It ticks with the other
// behaviours, so its placing is part of the timed frame.
#include <random>

#include "engine/core/engine.hpp"

namespace game::battle {
class CharacterManager;
class EnemySpawner;
}  // namespace game::battle

namespace battle_bench {
struct FlowPlan {
    int perSide = 0;      // units wanted on each side
    int mostPerFrame = 3;  // placed per side and frame at most
    int placed = 0;       // by the flow so far, both sides
};

class TroopFlow : public engine::Behaviour {
  public:
    TroopFlow() = default;
    TroopFlow(FlowPlan* plan, unsigned seed) : plan_(plan), random_(seed) {}

    void onFirstActive() override;
    void tick() override;

  private:
    void placeTroop();
    void placeEnemy();

    FlowPlan* plan_ = nullptr;
    std::mt19937 random_;
    game::battle::CharacterManager* deployment_ = nullptr;
    game::battle::EnemySpawner* spawner_ = nullptr;
    engine::ObjRef ground_;
    int nextTroop_ = 0;
    int nextEnemy_ = 0;
};
}  // namespace battle_bench
