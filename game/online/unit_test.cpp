// The online unit in a small battle: targets and reach, move orders, castle strikes, death, the
// client's glide after the stream, archers' arrows, and wizards' skeleton bursts.
#include "game/online/unit.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/physics/rigid_body.hpp"
#include "game/common/archer_force.hpp"
#include "game/common/arrow.hpp"
#include "game/online/archer.hpp"
#include "game/online/online_test_world.hpp"

namespace game::online {
namespace {
using testing::OnlineWorld;

// Units that keep where they stand: the rules of reach, not the walk, are under test.
void holdStill(Unit& unit) {
    unit.object().get<engine::PathAgent>()->speed = 0;
}

TEST(OnlineUnit, AnEnemyInReachIsStruckOnlyWithinTheStoppingDistanceAndATenthMore) {
    struct Row {
        float apart;
        bool struck;
    };
    // The soldier's stopping distance is 1.5, its minAttackDistance 12.
    const Row rows[] = {{1.0f, true}, {1.55f, true}, {1.65f, false}, {8, false}};
    OnlineWorld w;
    w.hostBattle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.apart);
        Unit& striker = w.troop(0, {-10, 0, 10}, true);
        Unit& target = w.troop(0, {-10 + row.apart, 0, 10}, false);
        holdStill(striker);
        holdStill(target);
        target.damage = 0;
        w.frames(3);
        const float before = target.health;
        w.frames(6);
        EXPECT_EQ(target.health < before, row.struck);
        EXPECT_EQ(striker.attackingNow(), row.struck);
        if (row.struck) {
            EXPECT_NEAR(before - target.health, 6 * striker.damage / 60, 0.5f);
            EXPECT_NEAR(striker.object().forward().x, 1, 1e-3f) << "turned to face it, about the vertical only";
        }
        striker.Die();
        target.Die();
        w.frames(1);
    }
}

TEST(OnlineUnit, BeyondItsAttackDistanceAUnitGoesForTheNearestPartOfTheOtherCastle) {
    OnlineWorld w;
    w.hostBattle();
    Unit& unit = w.troop(0, {20, 0, 6}, true);
    w.troop(0, {20 + 13, 0, 6}, false).damage = 0;  // 13 away: not engaged
    w.frames(3);
    ASSERT_TRUE(unit.enemyCastle);
    EXPECT_EQ(unit.enemyCastle->name(), "Tower") << "the client's tower at (36, 3, 8) is the nearest part";
    EXPECT_EQ(unit.enemyCastle->parent(), &w.other().object());
}

TEST(OnlineUnit, AUnitAtACastlePartStandsAndWearsItDown) {
    OnlineWorld w;
    w.hostBattle();
    Unit& unit = w.troop(0, {33, 0, 1}, true);  // 3.7 from the client's gate at (36, 2, 0)
    w.frames(5);
    ASSERT_TRUE(unit.enemyCastle);
    EXPECT_EQ(unit.enemyCastle->name(), "Gate");
    EXPECT_TRUE(unit.attackingNow());
    EXPECT_TRUE(unit.agent->stopped());
    EXPECT_LT(w.other().castleParts[0].strength, 100);
}

// While an order runs the unit ignores enemies; within 2.1 of the point it is done and fights
// again with its template's stopping distance.
TEST(OnlineUnit, AMoveOrderWalksPastEnemiesAndEndsNearThePoint) {
    OnlineWorld w;
    w.hostBattle();
    Unit& unit = w.troop(0, {-20, 0, 0}, true);
    Unit& enemy = w.troop(0, {-14, 0, 0.8f}, false);
    holdStill(enemy);
    enemy.damage = 0;
    w.frames(2);
    unit.clickedPosition = {-6, 0, 0};
    const float enemyHealth = enemy.health;
    ASSERT_TRUE(w.runUntil([&] { return unit.clickedPosition == engine::Vec3(0, 0, 0); }, 20));
    EXPECT_EQ(enemy.health, enemyHealth) << "walked past without a blow";
    EXPECT_LT(glm::distance(unit.object().position(), engine::Vec3(-6, 0, 0)), 2.1f);
    EXPECT_EQ(unit.agent->stoppingDistance, 1.5f);
    EXPECT_TRUE(w.runUntil([&] { return enemy.health < enemyHealth; }, 5)) << "fighting again";
}

TEST(OnlineUnit, AUnitWhoseHealthIsGoneDiesInThatFrameEvenUnderOrders) {
    OnlineWorld w;
    w.hostBattle();
    Unit& unit = w.troop(0, {-20, 0, 0}, false);
    w.frames(2);
    unit.clickedPosition = {-5, 0, 0};
    w.frames(2);
    const engine::ObjRef self = unit.object();
    unit.health = 0;
    w.frames(1);
    EXPECT_FALSE(self);
    EXPECT_EQ(w.own().masterKills, 1);
}

TEST(OnlineUnit, TheHealthBarShowsWhatIsLeftAndTheSelectionMarkerTheSelection) {
    OnlineWorld w;
    w.hostBattle();
    Unit& unit = w.troop(0, {-20, 0, 0}, true);
    w.frames(2);
    EXPECT_EQ(unit.healthBar->color, unit.masterClientColor);
    unit.health = 25;
    unit.selected = true;
    w.frames(1);
    EXPECT_FLOAT_EQ(unit.healthBar->fillFraction, 0.25f);
    EXPECT_TRUE(unit.selectedObject->activeSelf());
    unit.selected = false;
    w.frames(1);
    EXPECT_FALSE(unit.selectedObject->activeSelf());
}

// After its first second the client's copy follows the stream; it glides only once two messages
// have shown how fast the unit moves. The unit then stands still on the master client, whose
// next message would set the copy's speed to nothing wherever the copy is: the message that
// shows the move is the last one the peer sends, so the copy glides all the way.
TEST(OnlineUnit, OnTheClientAUnitGlidesOnlyAfterTwoStreamMessages) {
    OnlineWorld w;
    w.joinBattle();
    const auto id = w.peer.instantiate("soldier", {-20, 0, 0}, {0, 0.7071f, 0, 0.7071f});
    ASSERT_TRUE(w.runUntil([&] { return w.unitOfView(*id) != nullptr; }));
    Unit& unit = *w.unitOfView(*id);
    const rooms::Value theirs[] = {false};
    w.peer.call(*id, "SetLocalState", rooms::Target::others, theirs);
    ASSERT_TRUE(w.runUntil([&] { return unit.clientStarted; }));
    EXPECT_FALSE(unit.agent->enabled()) << "the path agent is off once the stream leads";
    EXPECT_EQ(unit.object().tag(), "Master unit");
    engine::Vec3 streamed{-18, 0, 0};
    w.log.streamWriter = [&](int32_t viewId, rooms::StreamWriter& out) {
        if (viewId != *id) return;
        out.writeFloat(77);
        out.writeVec3({streamed.x, streamed.y, streamed.z});
        out.writeQuat({0, 0.7071f, 0, 0.7071f});
        out.writeBool(true);
    };
    w.peer.setStreamRate(4);
    ASSERT_TRUE(w.runUntil([&] { return unit.lastSerializeTime != 0; }));
    const engine::Vec3 before = unit.object().position();
    EXPECT_EQ(unit.health, 77);
    EXPECT_TRUE(unit.attackingNow());
    EXPECT_EQ(unit.clientSpeed, 0);
    w.frames(5);
    EXPECT_EQ(unit.object().position(), before) << "one message: no speed yet";
    // The batch of the peer not yet sent is replaced by each newer one: the first batch out
    // after the move was written carries it.
    streamed = {-16, 0, 0};
    std::optional<uint64_t> entriesBeforeTheMove;
    const auto writeStill = w.log.streamWriter;
    w.log.streamWriter = [&](int32_t viewId, rooms::StreamWriter& out) {
        if (!entriesBeforeTheMove) entriesBeforeTheMove = w.peer.traffic().entriesSent;
        writeStill(viewId, out);
    };
    ASSERT_TRUE(w.runUntil([&] { return entriesBeforeTheMove && w.peer.traffic().entriesSent > *entriesBeforeTheMove; }));
    ASSERT_TRUE(w.runWithoutPeerUntil([&] { return unit.clientSpeed > 0; }));
    w.world.step(2);
    EXPECT_GT(unit.object().position().x, before.x);
    ASSERT_TRUE(w.runWithoutPeerUntil([&] { return glm::distance(unit.object().position(), streamed) < 1e-4f; }));
}

TEST(OnlineArcher, TheMasterClientsArcherLoosesOneArrowPerCycleWhileAttacking) {
    OnlineWorld w;
    w.hostBattle();
    Unit& archer = w.troop(1, {-10, 0, 10}, true);
    Unit& target = w.troop(0, {-9, 0, 10}, false);
    holdStill(archer);
    holdStill(target);
    target.damage = 0;
    target.health = 100000;
    w.frames(3);
    ASSERT_TRUE(archer.attackingNow());
    EXPECT_EQ(archer.arrowForce, arrowForceLocal(archer.object().position(), target.object().position()));
    // Arrows vanish on the ground; count each shot as it starts.
    Archer& bow = *archer.object().get<Archer>();
    int shots = 0;
    bool wasShooting = bow.shooting;
    for (int frame = 0; frame < 180; ++frame) {  // three cycles of the one-second attack
        w.frames(1);
        shots += bow.shooting && !wasShooting;
        wasShooting = bow.shooting;
    }
    EXPECT_GE(shots, 2);
    EXPECT_LE(shots, 3);
    // The arrows stick in the enemy they strike and move with it.
    int stuck = 0;
    for (engine::Component* c : w.world.objects().findAllOfType(engine::typeId<Arrow>()))
        if (const auto* arrow = static_cast<Arrow*>(c); arrow->stuck()) {
            EXPECT_EQ(arrow->object().parent(), &target.object());
            ++stuck;
        }
    EXPECT_GE(stuck, 1);
}

// Before any stream message the arrow force is zero and the arrow only falls; after one, the
// client's arrows fly with the master client's force.
TEST(OnlineArcher, TheClientsArcherShootsWithTheStreamedForce) {
    OnlineWorld w;
    w.joinBattle();
    const auto id = w.peer.instantiate("bowman", {-10, 0, 10}, {0, 0, 0, 1});
    ASSERT_TRUE(w.runUntil([&] { return w.unitOfView(*id) != nullptr; }));
    Unit& archer = *w.unitOfView(*id);
    ASSERT_TRUE(archer.archer);
    w.log.streamWriter = [&](int32_t viewId, rooms::StreamWriter& out) {
        if (viewId != *id) return;
        out.writeFloat(60);
        out.writeVec3({-10, 0, 10});
        out.writeQuat({0, 0, 0, 1});
        out.writeBool(true);
        out.writeVec3({0, 120, 550});
    };
    w.peer.setStreamRate(4);
    ASSERT_TRUE(w.runUntil([&] { return archer.arrowForce == engine::Vec3(0, 120, 550); }));
    Arrow* arrow = nullptr;
    ASSERT_TRUE(w.runUntil([&] {
        for (engine::Component* c : w.world.objects().findAllOfType(engine::typeId<Arrow>())) arrow = static_cast<Arrow*>(c);
        return arrow && arrow->rb && glm::length(arrow->rb->velocity()) > 1;
    }, 5));
    const engine::Vec3 v = arrow->rb->velocity();
    EXPECT_GT(v.z, 0) << "forward, as the archer faces";
    EXPECT_GT(v.y, 0) << "and upward";
}

TEST(OnlineWizard, TheMasterClientAsksForABurstAtOnceAndMakesTheSkeletonsOverTwoSeconds) {
    OnlineWorld w;
    w.hostBattle();
    Unit& wizard = w.troop(2, {-30, 0, -10}, true);
    holdStill(wizard);
    const int32_t id = wizard.object().get<rooms::views::RoomView>()->id();
    w.frames(1);  // its first activity asks for the first burst at once
    const auto skeletons = [&] {
        std::size_t n = 0;
        for (const Unit* u : w.units()) n += u->unitType == "Skeleton";
        return n;
    };
    EXPECT_TRUE(wizard.anims.front()->getBool("Spawning"));
    // Each skeleton appears beside the wizard, one forward, up to half a unit aside.
    std::set<const Unit*> seen;
    const auto newSkeletonsNearby = [&] {
        for (const Unit* u : w.units())
            if (u->unitType == "Skeleton" && seen.insert(u).second) {
                EXPECT_TRUE(u->local) << "a skeleton of the wizard's side";
                EXPECT_LT(glm::distance(u->object().position(), wizard.object().position()), 2.3f);
            }
    };
    for (int frame = 0; frame < 36; ++frame, w.frames(1)) newSkeletonsNearby();
    EXPECT_EQ(skeletons(), 1u);
    for (int frame = 0; frame < 60; ++frame, w.frames(1)) newSkeletonsNearby();
    EXPECT_EQ(skeletons(), 2u);
    w.seconds(1.5f);  // half a second after the last skeleton the burst is over, 3 s after it began
    EXPECT_FALSE(wizard.anims.front()->getBool("Spawning"));
    w.seconds(0.7f);  // 4 s after the first, the second
    ASSERT_TRUE(w.runUntil([&] { return w.log.count(fmt::format("call StartSkeletonSpawner on {} from 1", id)) == 2; }));
}

TEST(OnlineWizard, TheClientPlaysTheBurstButMakesNoSkeletons) {
    OnlineWorld w;
    w.joinBattle();
    const auto id = w.peer.instantiate("wizard", {-30, 0, -10}, {0, 0, 0, 1});
    ASSERT_TRUE(w.runUntil([&] { return w.unitOfView(*id) != nullptr; }));
    w.frames(2);
    w.peer.call(*id, "StartSkeletonSpawner", rooms::Target::all);
    Unit& wizard = *w.unitOfView(*id);
    ASSERT_TRUE(w.runUntil([&] { return wizard.anims.front()->getBool("Spawning"); }));
    w.seconds(3.1f);
    EXPECT_FALSE(wizard.anims.front()->getBool("Spawning"));
    EXPECT_EQ(w.units().size(), 1u);
    EXPECT_EQ(w.log.count("instantiate 2"), 1u) << "only this peer's castle";
}
}  // namespace
}  // namespace game::online
