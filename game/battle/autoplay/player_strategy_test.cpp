/*
 * Checks the player's choices on a small field with castles 80 apart and three troop slots, of
 * which slot 1 has no button. Each test builds its own player and view, so no saved troop or order
 * time carries over.
 */
#include "game/battle/autoplay/player_strategy.hpp"

#include <gtest/gtest.h>

namespace game::battle {
namespace {
using Kind = PlayerAction::Kind;

BattleView field() {
    BattleView v;
    v.prices = {100, -1, 250};
    v.playerCastle = {0, 0, -40};
    v.enemyCastle = {0, 0, 40};
    return v;
}

TEST(PlayerStrategy, BombsTheDensestGroupOfAtLeastFour) {
    BattleView v = field();
    v.bombCharged = true;
    // The fourth enemy stands 28 or more from the others, beyond the bomb radius of 9.
    v.enemies = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {30, 0, 0}};
    PlayerStrategy s(1);
    EXPECT_NE(s.next(v).kind, Kind::dropBomb);  // three together are not worth it
    v.enemies.push_back({1, 0, 2});
    const PlayerAction a = s.next(v);
    EXPECT_EQ(a.kind, Kind::dropBomb);
    EXPECT_LT(glm::distance(a.point, engine::Vec3(1, 0, 0)), 2.0f);
}

TEST(PlayerStrategy, BuysOnlyOfferedTroopsItCanPayInFrontOfItsCastle) {
    PlayerStrategy s(7);
    BattleView v = field();
    v.gold = 1000;
    for (int i = 0; i < 50; ++i) {
        const PlayerAction a = s.next(v);
        ASSERT_EQ(a.kind, Kind::placeTroop);
        EXPECT_NE(a.troop, 1);
        EXPECT_GT(a.point.z, -40.0f);
        EXPECT_LT(a.point.z, -20.0f);
    }
    // Both prices offered, 100 and 250, are above 50, so whichever troop is drawn has to wait.
    v.gold = 50;
    EXPECT_EQ(s.next(v).kind, Kind::none);
}

TEST(PlayerStrategy, APassivePlayerNeverActs) {
    PlayerStrategy s(1, true);
    BattleView v = field();
    v.gold = 5000;
    v.bombCharged = true;
    EXPECT_EQ(s.next(v).kind, Kind::none);
}

TEST(PlayerStrategy, SendsTheArmyNowAndThen) {
    PlayerStrategy s(3);
    BattleView v = field();
    v.battleSeconds = 30;
    v.knights = {{-5, 0, -20}, {5, 0, -25}, {0, 0, -22}, {2, 0, -30}};
    v.enemies = {{0, 0, 10}, {0, 0, -5}};
    const PlayerAction a = s.next(v);
    ASSERT_EQ(a.kind, Kind::moveSelected);
    EXPECT_EQ(a.point, engine::Vec3(0, 0, -5));
    EXPECT_LE(a.boxFrom.x, -5.0f);
    EXPECT_GE(a.boxTo.z, -20.0f);
    // The first order moved the next one to 60 s, and the view still says 30.
    EXPECT_NE(s.next(v).kind, Kind::moveSelected);  // not again for a while
}

}  // namespace
}  // namespace game::battle
