/*
 * Decides one player action per call from a snapshot of the battle, trying in order a bomb, a
 * gathering order for the army and the purchase of a troop. An empty action means wait. The next
 * order time, the troop being saved for and the seeded generator carry over between calls.
 */
#include "game/battle/autoplay/player_strategy.hpp"

#include <algorithm>

#include "game/common/autoplay/field_sense.hpp"

namespace game::battle {
PlayerAction PlayerStrategy::next(const BattleView& view) {
    if (passive_) return {};
    if (view.bombCharged) {
        // The densest enemy, if the blast would take at least four.
        if (const auto best = autoplay::densestPoint(view.enemies, bombRadius, 4))
            return {PlayerAction::Kind::dropBomb, 0, *best, {}, {}};
    }
    if (view.battleSeconds >= nextMoveOrder_ && view.knights.size() >= 4) {
        nextMoveOrder_ = view.battleSeconds + 30;
        // Gather the whole army on the enemy nearest to the player's castle.
        engine::Vec3 goal = view.enemyCastle;
        // With no enemies in view the goal stays the enemy castle.
        float nearest = 1e9f;
        for (const engine::Vec3& e : view.enemies)
            if (const float d = glm::distance(e, view.playerCastle); d < nearest) {
                nearest = d;
                goal = e;
            }
        engine::Vec3 lo = view.knights.front(), hi = lo;
        for (const engine::Vec3& k : view.knights) {
            lo = glm::min(lo, k);
            hi = glm::max(hi, k);
        }
        // The margin of 2 keeps the box from being flat when the knights stand in one line or on
        // one spot.
        return {PlayerAction::Kind::moveSelected, 0, goal, lo - engine::Vec3(2, 0, 2),
                hi + engine::Vec3(2, 0, 2)};
    }
    const int troop = chooseTroop(view);
    if (troop < 0) return {};
    return {PlayerAction::Kind::placeTroop, troop, deployPoint(view), {}, {}};
}

int PlayerStrategy::chooseTroop(const BattleView& view) {
    std::vector<int> offered;
    for (int i = 0; i < static_cast<int>(view.prices.size()); ++i)
        if (view.prices[static_cast<std::size_t>(i)] >= 0) offered.push_back(i);
    if (offered.empty()) return -1;
    // The draw is kept until it can be paid, so a dear troop gets its turn instead of losing to
    // cheaper ones.
    if (savingFor_ < 0)
        savingFor_ = offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(rng_)];
    if (view.gold < view.prices[static_cast<std::size_t>(savingFor_)]) return -1;
    const int chosen = savingFor_;
    savingFor_ = -1;
    return chosen;
}

engine::Vec3 PlayerStrategy::deployPoint(const BattleView& view) {
    // In front of the own castle, a little towards the enemy, spread sideways.
    const engine::Vec3 toward = view.enemyCastle - view.playerCastle;
    const float length = glm::length(toward);
    const engine::Vec3 dir = length > 1e-3f ? toward / length : engine::Vec3(0, 0, 1);
    // This is dir turned a quarter about the vertical. With castles at z -40 and 40, dir is (0, 0,
    // 1), side is (1, 0, 0), and the point falls at z -30 to -22 and x -12 to 12.
    const engine::Vec3 side(dir.z, 0, -dir.x);
    const float across = std::uniform_real_distribution<float>(-12, 12)(rng_);
    const float ahead = std::uniform_real_distribution<float>(10, 18)(rng_);
    return view.playerCastle + dir * ahead + side * across;
}
}  // namespace game::battle
