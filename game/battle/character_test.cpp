/*
 * Tests how a unit lives and fights: death and its rewards, the choice of a target, damage to
 * enemies and castles, move orders, a wizard's skeletons, and wandering when nothing is left to
 * attack. Units are made from templates, often tuned on the prototype first, and then frames or
 * seconds are stepped. Targets are chosen during a step, or at once by calling findCurrentTarget.
 * A dead unit is freed, so tests keep an ObjRef or a bare address across a death.
 */
#include "game/battle/character.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animation_controller.hpp"
#include "engine/effects/particle_effect.hpp"
#include "engine/physics/physics.hpp"
#include "engine/testing/temp_assets.hpp"
#include "game/battle/test_scene.hpp"
#include "game/battle/walk_area.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

// The common battle: a player castle far off at z -100 and a started game. There is no enemy
// castle until a test adds one where it needs it.
class UnitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.castlePart("Player keep", tags::playerCastle, 1000, {0, 0, -100});
        world.managerScene();
        world.world.step();
        world.manager().startGame();
        world.world.step();
    }
    Castle& enemyCastle(engine::Vec3 at, float size = 0) {
        return world.castlePart("Enemy keep", tags::enemyCastle, 1000, at, size);
    }
    BattleWorld world;
};

// The limit is strict: a unit at 0.5 dies, one at exactly 1 lives on. The 25 gold come with a
// death on either side, but only a dead enemy raises the kill count.
TEST_F(UnitTest, DiesBelowOneLifeWithGoldAndKillCounting) {
    struct Case {
        const char* name;
        std::string_view side;
        float lives;
        bool dies;
        int kills;
    };
    const Case cases[] = {
        {"enemy at 0.5", tags::enemy, 0.5f, true, 1},
        {"enemy at exactly 1", tags::enemy, 1.0f, false, 0},
        {"enemy at 0", tags::enemy, 0.0f, true, 1},
        {"knight at 0.5", tags::knight, 0.5f, true, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto t = world.unitTemplate("Unit" + std::to_string(n++), c.side, 50);
        t.prototype->get<Character>()->addGold = 25;
        Character& u = world.unit(t, {0, 0, 0});
        world.world.step();
        const int gold = CharacterManager::gold;
        const int kills = Manager::enemiesKilled;
        // The next step may free the unit, after which u must not be read. The reference turns
        // false instead and tells whether it died.
        const engine::ObjRef self = u.object().ref();
        u.lives = c.lives;
        world.world.step();
        EXPECT_EQ(!self, c.dies) << c.name;
        EXPECT_EQ(CharacterManager::gold - gold, c.dies ? 25 : 0) << c.name;
        EXPECT_EQ(Manager::enemiesKilled - kills, c.kills) << c.name;
        // A survivor is taken away so that the units of later rows do not share the scene with it.
        if (self) world.objects().removeNow(*self);
    }
}

TEST_F(UnitTest, ADeathMakesTheOthersRetarget) {
    auto orc = world.unitTemplate("Orc", tags::enemy, 50);
    Character& near = world.unit(orc, {0, 0, 3});
    Character& far = world.unit(orc, {0, 0, 8});
    Character& knight = world.unit(world.unitTemplate("Spearman", tags::knight, 50), {0, 0, 0});
    world.world.step();
    EXPECT_EQ(knight.currentTarget.get(), &near.object());
    const engine::SceneObject* farObject = &far.object();
    near.lives = 0;
    // Leaves time for both the removal and the new choice. The knight then turns from the enemy at
    // 3 to the one at 8; near must not be used any more.
    world.world.step(2);
    EXPECT_EQ(knight.currentTarget.get(), farObject);
}

// A choice is skipped only when nothing it depends on changed since the last one.
TEST_F(UnitTest, TargetsAreChosenAgainWhenAnythingTheyDependOnChanged) {
    auto orc = world.unitTemplate("Orc", tags::enemy, 50);
    Character& a = world.unit(orc, {0, 0, 6});
    Character& b = world.unit(orc, {0, 0, 9});
    Character& knight = world.unit(world.unitTemplate("Spearman", tags::knight, 50), {0, 0, 0});
    world.world.step();
    ASSERT_EQ(knight.currentTarget.get(), &a.object());
    // The nearest enemy wins: b jumps from 9 to 3 and so passes a at 6. Without a step in between,
    // the move alone must void the earlier choice.
    b.object().setPosition({0, 0, 3});  // no frame in between
    knight.findCurrentTarget();
    EXPECT_EQ(knight.currentTarget.get(), &b.object()) << "an enemy came nearer";
    knight.currentTarget = a.object();  // set from outside
    knight.findCurrentTarget();
    EXPECT_EQ(knight.currentTarget.get(), &b.object());
    // From 7, a is 1 away and b is 4 away.
    knight.object().setPosition({0, 0, 7});
    knight.findCurrentTarget();
    EXPECT_EQ(knight.currentTarget.get(), &a.object()) << "the unit itself moved";
    // A unit without a tag is not in any index: its own moves must still be seen.
    knight.object().setTag("");
    // At 3.5 the nearer one is b, at 5.5 it is a (0.5 against 2.5 each time), so a choice wrongly
    // kept would still be b. The last move, to 2.5, makes b nearest again, this time with the
    // target cleared first.
    knight.object().setPosition({0, 0, 3.5f});
    knight.findCurrentTarget();
    knight.object().setPosition({0, 0, 5.5f});
    knight.findCurrentTarget();
    EXPECT_EQ(knight.currentTarget.get(), &a.object());
    knight.object().setPosition({0, 0, 2.5f});
    knight.currentTarget = {};
    knight.findCurrentTarget();
    EXPECT_EQ(knight.currentTarget.get(), &b.object());
}

// The first step lets the units choose their targets; one second at 30 damage then takes 200 lives
// to about 170. The tolerance of 1 life equals 1/30 s of striking and absorbs the rounding to
// whole frames.
TEST_F(UnitTest, DamageIsPerSecondWhileTheTargetIsInReach) {
    auto knightT = world.unitTemplate("Spearman", tags::knight, 50, 30);
    auto orcT = world.unitTemplate("Orc", tags::enemy, 200);
    Character& orc = world.unit(orcT, {0, 0, 1});
    Character& knight = world.unit(knightT, {0, 0, 0});
    enemyCastle({0, 0, 60});
    world.world.step();
    world.world.stepSeconds(1.0f);
    EXPECT_NEAR(orc.lives, 170, 1.0f);
    EXPECT_TRUE(knight.attacking);
    EXPECT_EQ(knight.source->clip, knight.attackAudio);
}

// The next object made takes the memory of the last one removed. A unit strikes the enemy and
// the castle part standing before it now, also when one took the place of one gone before it.
TEST_F(UnitTest, WhatAUnitStrikesIsWhatStandsThereNowInTheMemoryOfOneGone) {
    Character& knight = world.unit(world.unitTemplate("Spearman", tags::knight, 50, 30), {0, 0, 0});
    auto orcT = world.unitTemplate("Orc", tags::enemy, 200);
    Character& first = world.unit(orcT, {0, 0, 1});
    enemyCastle({0, 0, 60});
    world.world.stepSeconds(0.5f);
    ASSERT_LT(first.lives, 200);
    const engine::SceneObject* place = &first.object();
    first.lives = 0;
    world.world.step(2);  // falls and is removed
    Character& second = world.unit(orcT, {0, 0, 1});
    // The test shows nothing unless the memory is really reused, so this is required before going
    // on. Only the address is the same: the new enemy starts at 200, and one second at 30 damage
    // must bring it to about 170.
    ASSERT_EQ(&second.object(), place);
    world.world.step();
    world.world.stepSeconds(1.0f);
    EXPECT_EQ(knight.currentTarget.get(), &second.object());
    EXPECT_NEAR(second.lives, 170, 1.0f);
}

TEST_F(UnitTest, ACastlePartInTheMemoryOfOneGoneIsAttacked) {
    Character& knight = world.unit(world.unitTemplate("Spearman", tags::knight, 50, 30), {0, 0, 0});
    // At 1.5 the part is within the castle stopping distance of 2 even with size 0, so the knight
    // strikes from where it stands.
    Castle& first = enemyCastle({0, 0, 1.5f});
    world.world.stepSeconds(0.5f);
    ASSERT_LT(first.lives, 1000);
    const engine::SceneObject* place = &first.object();
    world.objects().remove(first.object());
    world.world.step();
    Castle& second = enemyCastle({0, 0, 1.5f});
    ASSERT_EQ(&second.object(), place);
    world.world.step();
    world.world.stepSeconds(1.0f);
    EXPECT_EQ(knight.castle.get(), &second.object());
    EXPECT_NEAR(second.lives, 970, 1.0f);
}

// The orc at 12 is the nearest enemy and becomes currentTarget, but lies beyond the attack
// distance of 10. The castle stands off on the x axis, so the destination shows which of the two
// the knight heads for.
TEST_F(UnitTest, AnEnemyBeyondTheAttackDistanceIsNotEngaged) {
    Character& knight = world.unit(world.unitTemplate("Spearman", tags::knight, 50, 30), {0, 0, 0});
    Character& orc = world.unit(world.unitTemplate("Orc", tags::enemy, 200), {0, 0, 12});
    enemyCastle({30, 0, 0});
    world.world.step(3);
    EXPECT_EQ(knight.currentTarget.get(), &orc.object());
    EXPECT_EQ(knight.destination, engine::Vec3(30, 0, 0));  // keeps walking to the castle
    EXPECT_FALSE(knight.attacking);
}

// A unit drives the dust and the animators of its own tree. One whose object is removed (which
// frees it) or moved under another object is let go: the unit no longer starts or stops it, and
// fights and walks on. The unit's attack state changes after the part left, as the fight ends.
TEST(UnitParts, APartThatLeavesTheUnitIsLetGo) {
    struct Case {
        const char* name;
        const char* part;
        bool removed;  // else moved under another object
    };
    const Case cases[] = {
        {"dust removed", "dust", true},
        {"dust moved away", "dust", false},
        {"animated body removed", "Body", true},
        {"animated body moved away", "Body", false},
    };
    for (const auto& c : cases) {
        engine::testing::TempAssets assets;
        assets.write("animations/unit.json", BattleWorld::unitController);
        BattleWorld w(assets.dir());
        engine::installAnim(w.engine());
        w.castlePart("Enemy keep", tags::enemyCastle, 1000, {0, 0, 100});  // walked to after the fight
        Character& enemy = w.unit(w.unitTemplate("Orc", tags::enemy, 50), {0, 0, 1});
        Character& u = w.unit(w.unitTemplate("Spearman", tags::knight, 50), {0, 0, 0});
        engine::SceneObject& dust = w.objects().create("dust", &u.object());
        auto& effect = dust.add<engine::ParticleEffect>();
        engine::SceneObject& body = w.objects().create("Body", &u.object());
        auto& animator = body.add<engine::AnimationController>();
        animator.setController({"unit"});
        engine::SceneObject& elsewhere = w.object("Elsewhere");
        w.world.step(3);
        // These checks pin the state before the part leaves; without them, what the part keeps
        // afterwards would prove nothing.
        ASSERT_EQ(u.currentTarget.get(), &enemy.object()) << c.name;
        ASSERT_TRUE(u.attackingNow()) << c.name;
        ASSERT_FALSE(effect.isPlaying()) << c.name;  // no dust while fighting
        ASSERT_TRUE(animator.getBool("Attacking")) << c.name;

        engine::SceneObject& part = std::string_view(c.part) == "dust" ? dust : body;
        // Taken while the part still exists. After a removal, part and its effect or animator are
        // freed, so such a case must end before they are read.
        const engine::ObjRef partRef = part.ref();
        if (c.removed)
            w.objects().remove(part);
        else
            part.setParent(&elsewhere);
        w.world.step(2);
        ASSERT_EQ(!partRef, c.removed) << c.name;
        enemy.lives = 0;  // the fight ends: the unit walks on, with no target left
        w.world.step(3);
        EXPECT_FALSE(u.attackingNow()) << c.name;
        EXPECT_FALSE(u.currentTarget) << c.name;
        const bool dustLeft = std::string_view(c.part) == "dust";
        EXPECT_EQ(u.dustEffect == nullptr, dustLeft) << c.name;
        EXPECT_EQ(u.animators.empty(), !dustLeft) << c.name;
        // The unit walks by now, which would start the dust and clear Attacking if it still drove
        // them. Unchanged values therefore show that the part was let go.
        if (c.removed) continue;
        // The part moved away keeps what it had when it left.
        if (dustLeft)
            EXPECT_FALSE(effect.isPlaying()) << c.name;
        else
            EXPECT_TRUE(animator.getBool("Attacking")) << c.name;
    }
}

TEST(UnitCastleReach, StoppingDistancePlusThePartsSize) {
    struct Case {
        float distance;
        bool hits;
    };
    // castleStoppingDistance 2 and size 3: hit from up to 5 away.
    for (const Case c : {Case{4.9f, true}, Case{5.0f, true}, Case{5.1f, false}}) {
        // Each distance gets a fresh world. The limit of 5 is inclusive, so 5.0 still hits; the
        // miss at 5.1 holds only as long as the knight does not cover the missing 0.1 within the
        // half second.
        BattleWorld w;
        w.castlePart("Player keep", tags::playerCastle, 1000, {0, 0, -100});
        w.managerScene();
        w.world.step();
        w.manager().startGame();
        Castle& part = w.castlePart("Enemy keep", tags::enemyCastle, 1000, {0, 0, c.distance}, 3);
        Character& knight = w.unit(w.unitTemplate("Spearman", tags::knight, 50, 40), {0, 0, 0});
        w.world.stepSeconds(0.5f);
        EXPECT_EQ(part.lives < 1000, c.hits) << c.distance;
        EXPECT_EQ(knight.isStopped, c.hits) << c.distance;
        EXPECT_EQ(knight.attacking, c.hits) << c.distance;
    }
}

TEST_F(UnitTest, AMoveOrderIsFollowedUntilArrivalAndNothingIsFoughtOnTheWay) {
    Character& knight = world.unit(world.unitTemplate("Spearman", tags::knight, 50, 40), {0, 0, 0});
    // Only 1 away, the orc is close enough to be fought, so its unchanged lives show that the
    // order comes first.
    Character& orc = world.unit(world.unitTemplate("Orc", tags::enemy, 200), {0, 0, 1});
    enemyCastle({0, 0, 50});
    auto& marker = *world.objects().findIncludingInactive("target");
    CharacterManager::target = marker;
    world.world.step();
    // Read after the first step, in which the knight may already have struck.
    const float livesBefore = orc.lives;
    knight.orderMoveTo({20, 0, 0});
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(marker.position(), engine::Vec3(20, 0, 0));
    world.world.stepSeconds(0.5f);
    EXPECT_EQ(orc.lives, livesBefore);
    EXPECT_TRUE(knight.goingToClickedPos);
    knight.object().setPosition({18.6f, 0, 0});  // within stopping distance 1.5 + 1
    world.world.step();
    EXPECT_FALSE(knight.goingToClickedPos);
}
// The burst lasts 0.5 + 4 x 0.5 + 0.5 = 3 s, so at about 3.2 s all four skeletons are there. The
// rest of 3 s runs until about 6 s: at 5.7 s there are still four, and at 8.7 s the next burst has
// added more.
TEST(WizardBurst, RaisesItsSkeletonsStandingStillThenRestsAndRepeats) {
    BattleWorld world;
    world.castlePart("Player keep", tags::playerCastle, 1000, {0, 0, -100});
    world.castlePart("Enemy keep", tags::enemyCastle, 1000, {0, 0, 100});
    world.managerScene();
    world.world.step();
    world.manager().startGame();
    auto bones = world.unitTemplate("Skeleton", tags::knight, 20);
    auto wizardT = world.unitTemplate("Wizard", tags::knight, 100);
    Character& proto = *wizardT.prototype->get<Character>();
    proto.wizard = true;
    proto.skeleton = bones;
    proto.skeletonAmount = 4;
    proto.newSkeletonsWaitTime = 3;
    Character& wizard = world.unit(wizardT, {0, 0, 0});
    // The wizard carries the knight tag too, so skeletons are told apart by name.
    const auto skeletons = [&] {
        int n = 0;
        for (auto* k : world.objects().findAllWithTag(tags::knight)) n += k->name() == "Skeleton";
        return n;
    };
    world.world.step();
    EXPECT_TRUE(wizard.wizardSpawns);
    EXPECT_TRUE(wizard.spawning);
    world.world.stepSeconds(1.0f);
    EXPECT_TRUE(wizard.isStopped);  // the tick does not send it on while it raises
    world.world.stepSeconds(2.2f);  // 0.5 s, four skeletons 0.5 s apart, 0.5 s
    EXPECT_EQ(skeletons(), 4);
    EXPECT_FALSE(wizard.wizardSpawns);
    EXPECT_FALSE(wizard.spawning);
    for (auto* k : world.objects().findAllWithTag(tags::knight)) {
        if (k->name() != "Skeleton") continue;
        // The wizard stands at the origin, so these positions are offsets from it: 1 to 2 along x
        // and at most 0.5 either way along z.
        EXPECT_GE(k->position().x, 1.0f);
        EXPECT_LE(k->position().x, 2.0f);
        EXPECT_LE(std::abs(k->position().z), 0.5f);
    }
    world.world.stepSeconds(2.5f);
    EXPECT_EQ(skeletons(), 4);  // resting newSkeletonsWaitTime
    world.world.stepSeconds(3.0f);
    EXPECT_GT(skeletons(), 4);
}

TEST(WizardBurst, AWizardInAFightRaisesNothing) {
    BattleWorld world;
    world.castlePart("Player keep", tags::playerCastle, 1000, {0, 0, -100});
    world.castlePart("Enemy keep", tags::enemyCastle, 1000, {0, 0, 100});
    world.managerScene();
    world.world.step();
    world.manager().startGame();
    auto wizardT = world.unitTemplate("Wizard", tags::knight, 100, 1);
    Character& proto = *wizardT.prototype->get<Character>();
    proto.wizard = true;
    proto.skeleton = world.unitTemplate("Skeleton", tags::knight, 20);
    proto.skeletonAmount = 2;
    Character& wizard = world.unit(wizardT, {0, 0, 0});
    // The first burst must be over before the count is taken, or its last skeletons would pass for
    // ones raised in the fight. Two skeletons need 0.5 + 2 x 0.5 + 0.5 = 2 s.
    world.world.stepSeconds(3.5f);  // the burst it starts with
    ASSERT_FALSE(wizard.wizardSpawns);
    const std::size_t raised = world.objects().countWithTag(tags::knight);
    // A million lives keep the orc standing for the ten seconds; if it died, the fight would end
    // and the wizard could raise again.
    world.unit(world.unitTemplate("Orc", tags::enemy, 1e6f), {0, 0, 4});  // within minAttackDistance 10
    world.world.stepSeconds(10);
    EXPECT_FALSE(wizard.wizardSpawns);
    EXPECT_EQ(world.objects().countWithTag(tags::knight), raised);
}
}  // namespace
namespace {
// No castle left to attack and no enemy: units wander between points of the walk area.
class Wandering : public ::testing::Test {
  protected:
    // Points of the walk area are looked for on the ground, which needs physics. Its types are
    // registered while the world is made, and physics is installed on the finished engine.
    Wandering()
        : world([](engine::Registry& r) {
              testing::registerAll(r);
              engine::registerPhysicsTypes(r);
          }) {
        engine::installPhysics(world.engine());
    }
    void SetUp() override {
        world.castlePart("Player keep", tags::playerCastle, 1000, {0, 0, -100});
        world.castlePart("Enemy keep", tags::enemyCastle, 1000, {0, 0, 100});
        world.managerScene();
        world.world.step();
        world.manager().startGame();
    }
    WalkArea& area(engine::Vec3 centre, engine::Vec3 size) {
        auto& a = world.object("Walk area").add<WalkArea>();
        a.center = centre;
        a.area = size;
        return a;
    }
    void ground() {
        // The slab is 1 high and centred at y -0.5, so its top lies at y 0, the height expected of
        // the picked points.
        auto& g = world.object("Ground", {0, -0.5f, 0}, tags::battleGround);
        g.setLocalScale({100, 1, 100});
        g.add<engine::BoxShape>();
    }
    // The knight loses the enemy castle after its first frame and then has nothing left to attack.
    // Set up the area, and the ground if wanted, before calling this. Call it once per test, since
    // it expects to find the castle by name.
    Character& loneKnight() {
        Character& k = world.unit(world.unitTemplate("Page", tags::knight, 100), {0, 0, 0});
        world.world.step();
        world.objects().removeNow(*world.objects().find("Enemy keep"));
        world.world.step(2);
        return k;
    }
    testing::BattleWorld world;
};

TEST_F(Wandering, PicksAPointOfTheAreaAndANewOneWithinThreeUnitsOfIt) {
    ground();
    area({0, 0, 0}, {20, 10, 20});
    Character& k = loneKnight();
    const engine::Vec3 first = k.randomTarget;
    // A zero vector means that no point was picked. An area of 20 reaches 10 to each side of its
    // centre, which gives the limits below.
    EXPECT_GT(glm::length(first), 0.0f);
    EXPECT_LE(std::abs(first.x), 10.0f);
    EXPECT_LE(std::abs(first.z), 10.0f);
    EXPECT_NEAR(first.y, 0, 1e-3f);
    EXPECT_EQ(k.destination, first);
    // Stays below the three units at which a new point is picked, so a unit that stops on arrival
    // is near enough to go on to the next.
    EXPECT_LE(k.stoppingDistance, 2.0f);
    world.world.step(5);
    EXPECT_EQ(k.randomTarget, first);  // kept while the unit is away from it
    k.object().setPosition(first + engine::Vec3(2.5f, 0, 0));
    world.world.step();
    EXPECT_NE(k.randomTarget, first);
}

// No ground is made here, so no point of the area is found. randomTarget then keeps its zero
// value, and that zero is not taken over as a destination.
TEST_F(Wandering, AnAreaOverNothingGivesNoPointAndTheUnitStaysPut) {
    area({500, 0, 500}, {20, 10, 20});
    Character& k = loneKnight();
    const engine::Vec3 before = k.destination;
    world.world.step(3);
    EXPECT_EQ(k.randomTarget, engine::Vec3(0, 0, 0));
    EXPECT_EQ(k.destination, before);
}
}  // namespace
}  // namespace game::battle
