#pragma once
// The online computer player's mind: what to do next, decided from what the battle screen
// shows. Three ways of playing: the computer opponent itself, and two scripted players it is
// measured against, a beginner (the cheapest troop, again and again, at one spot) and a careful
// player (saves for strong waves spread wide, bombs every pair, keeps its army together).
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "game/common/autoplay/player_action.hpp"
#include "game/online/autoplay/online_view.hpp"

namespace game::online {
enum class PlayStyle { computer, beginner, careful };
std::optional<PlayStyle> playStyleNamed(std::string_view name);
const char* playStyleName(PlayStyle style);

class OnlineStrategy {
  public:
    using Action = autoplay::PlayerAction;
    OnlineStrategy(std::uint64_t seed, PlayStyle style);

    Action next(const OnlineView& view);

    // Enemies this close to the own castle, or on the own half, are a threat to it.
    static constexpr float threatRange = 30.0f;

  private:
    Action beginner(const OnlineView& view);
    std::optional<Action> bomb(const OnlineView& view, int atLeast);
    std::optional<Action> defend(const OnlineView& view, const engine::Vec3& threat);
    std::optional<Action> moveOrder(const OnlineView& view, const std::optional<engine::Vec3>& threat);
    std::optional<Action> wave(const OnlineView& view);
    int pickTroop(const OnlineView& view, const float* weights);
    engine::Vec3 wavePoint(const OnlineView& view);
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }

    std::mt19937_64 rng_;
    PlayStyle style_;
    float nextMoveOrder_ = 0;
    float waveGold_ = 0;  // a wave starts once the purse holds this much
    bool spending_ = false;
    int waveLeft_ = 0;    // troops still to place in the wave being placed
    float waveLane_ = 0;  // sideways offset of this wave from the castle's middle
};

// The enemies that threaten the own castle (near it or on the own half); their middle, if any.
std::optional<engine::Vec3> threatTo(const OnlineView& view, float range);
// The cheapest troop offered, or -1.
int cheapestTroop(const OnlineView& view);
}  // namespace game::online
