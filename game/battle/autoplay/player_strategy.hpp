#pragma once
// The autoplay's player: what a simple but sensible player does next, decided from what the
// screen shows. It only decides; the driver turns each action into taps, drags and keys.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/math.hpp"
#include "game/common/autoplay/player_action.hpp"

namespace game::battle {
struct BattleView {
    float battleSeconds = 0;
    int gold = 0;
    std::vector<int> prices;  // per troop button shown, by troop index (-1: no button)
    bool bombCharged = false;
    std::vector<engine::Vec3> enemies;
    std::vector<engine::Vec3> knights;
    engine::Vec3 playerCastle{0, 0, 0};
    engine::Vec3 enemyCastle{0, 0, 0};
};

using PlayerAction = autoplay::PlayerAction;

class PlayerStrategy {
  public:
    explicit PlayerStrategy(std::uint64_t seed, bool passive = false) : rng_(seed), passive_(passive) {}
    PlayerAction next(const BattleView& view);

    // Enemies within this distance of a point count towards a bomb's worth.
    static constexpr float bombRadius = 9.0f;

  private:
    int chooseTroop(const BattleView& view);
    engine::Vec3 deployPoint(const BattleView& view);

    std::mt19937_64 rng_;
    bool passive_;
    float nextMoveOrder_ = 25;
    int savingFor_ = -1;
};
}  // namespace game::battle
