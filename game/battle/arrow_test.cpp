/*
 * Checks arrows and the bow that looses them, first by calling their methods directly and then
 * inside running worlds. The strike tests call onTriggerEnter themselves, after one world step has
 * let the arrow copy its archer's tag. The bow is tested twice: cycleStep is fed chosen phases,
 * and then a whole unit fights while each frame's shot is compared with what bowStep answers for
 * the same inputs. The last test adds physics to see the arrow turn in flight and leave the
 * physics world once stuck.
 */
#include "game/common/arrow.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animation_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/testing/temp_assets.hpp"
#include "game/common/bow.hpp"
#include "game/battle/archer.hpp"
#include "game/battle/test_scene.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

class ArrowTest : public ::testing::Test {
  protected:
    // The owner is set before the step because onFirstActive, which runs in it, copies the owner's
    // tag and schedules the arrow's removal.
    Arrow& loose(std::string_view ownerTag) {
        auto& owner = world.object("Bowman", {0, 0, 0}, ownerTag);
        auto& a = world.object("Arrow", {0, 1, 0});
        Arrow& arrow = a.add<Arrow>();
        arrow.arrowOwner = owner;
        world.world.step();
        return arrow;
    }
    BattleWorld world;
};

TEST(ArrowStrike, SticksInAUnitOfTheOtherSidePassesItsOwnAndVanishesOnTheGround) {
    struct Case {
        const char* name;
        std::string_view struckTag;
        bool sticks, vanishes;
    };
    // The archer is a knight, so a knight is its own side. The castle wall carries neither a
    // unit's tag nor the ground's, so the arrow must stay as it was.
    const Case cases[] = {
        {"enemy unit", tags::enemy, true, false},
        {"own side", tags::knight, false, false},
        {"ground", tags::battleGround, false, true},
        {"castle wall", tags::enemyCastle, false, false},
    };
    for (const auto& c : cases) {
        BattleWorld w;
        auto& owner = w.object("Bowman", {0, 0, 0}, tags::knight);
        auto& struck = w.object("Struck", {0, 0, 5}, c.struckTag);
        Arrow& arrow = w.object("Arrow", {0, 1, 4}).add<Arrow>();
        arrow.arrowOwner = owner;
        w.world.step();
        EXPECT_EQ(arrow.archerTag, "Knight");
        // The ground case removes the arrow's object during the strike, so this reference, taken
        // beforehand, tells whether the arrow may still be read below.
        const engine::ObjRef self = arrow.object().ref();
        arrow.onTriggerEnter(struck);
        EXPECT_EQ(!self, c.vanishes) << c.name;
        if (!self) continue;
        EXPECT_EQ(arrow.stuck(), c.sticks) << c.name;
        EXPECT_EQ(arrow.object().parent() == &struck, c.sticks) << c.name;
    }
}

TEST_F(ArrowTest, AStuckArrowMovesWithItsUnitAndChangesNoLives) {
    auto orc = world.unitTemplate("Orc", tags::enemy, 80);
    Character& target = world.unit(orc, {0, 0, 5});
    Arrow& arrow = loose(tags::knight);
    arrow.onTriggerEnter(target.object());
    // Arrow and target both start at x = 0, so moving the target by 3 must carry its new child to
    // x = 3.
    target.object().setPosition({3, 0, 5});
    EXPECT_NEAR(arrow.object().position().x, 3, 1e-4f);
    EXPECT_EQ(target.lives, 80);
}

TEST_F(ArrowTest, AnArrowIsGoneAfterFiveSeconds) {
    const engine::ObjRef a = loose(tags::enemy).object().ref();
    // The lifetime counts from the step inside loose(): 4.9 s falls just short of five seconds,
    // and 4.9 + 0.2 = 5.1 s just past them.
    world.world.stepSeconds(4.9f);
    EXPECT_TRUE(a);
    world.world.stepSeconds(0.2f);
    EXPECT_FALSE(a);
}

TEST(ArcherCycle, LoosesAtTheEndOfAnAttackCycleAndHoldsTheArrowDuringTheDraw) {
    BattleWorld world;
    world.emptyTemplate("Arrow");
    auto& bowman = world.object("Bowman", {0, 0, 0}, tags::knight);
    auto& spawner = world.objects().create("Arrow spawner", &bowman);
    auto& hand = world.objects().create("Hand arrow", &bowman);
    archer& bow = bowman.add<archer>();
    bow.arrow = {"Arrow", &world.engine().templates().get("Arrow")};
    bow.arrowSpawner = spawner;
    bow.animationArrow = hand;
    world.world.step();
    struct Case {
        float phase;
        bool attacking;
        bool handShown;
        bool looses;
    };
    // The hand arrow follows the phase in these rows: 0.5 shows it with or without an attack.
    // Loosing needs the attack too: 0.95 looses while attacking, 0.97 without it does not.
    const Case cases[] = {
        {0.1f, true, false, false}, {0.5f, true, true, false},    {0.95f, true, false, true},
        {0.5f, false, true, false}, {0.97f, false, false, false},  // walking: the draw shows, nothing flies
    };
    for (const auto& c : cases) {
        // The world is not stepped in this loop, so a rest begun by Shoot() would not run out;
        // clearing the flag lets each row start ready to shoot.
        bow.shooting = false;
        const engine::SceneObject* last = bow.newArrow.get();
        bow.cycleStep(c.phase, c.attacking);
        EXPECT_EQ(hand.activeSelf(), c.handShown) << c.phase;
        // Shoot() runs up to its first wait as soon as cycleStep starts it, so the new arrow is
        // already in place here.
        EXPECT_EQ(bow.newArrow.get() != last && bow.newArrow, c.looses) << c.phase;
    }
}

// An archer unit's bow reads the unit's attack state: every frame it looses exactly when the
// draw-and-loose cycle, fed the attack state its animator holds, says so; it shoots while the
// unit fights and stops with the fight.
TEST(ArcherInAUnit, ShootsInStepWithTheUnitsAttackState) {
    engine::testing::TempAssets assets;
    assets.write("animations/unit.json", BattleWorld::unitController);
    BattleWorld world(assets.dir());
    engine::installAnim(world.engine());
    world.emptyTemplate("Arrow");
    world.castlePart("Enemy keep", tags::enemyCastle, 1000, {0, 0, 100});  // walked to after the fight
    Character& enemy = world.unit(world.unitTemplate("Orc", tags::enemy, 50), {0, 0, 1});
    auto bowman = world.unitTemplate("Bowman", tags::knight, 50);
    // The animator and the bow go on the template before the unit is made from it, so that the
    // unit carries both.
    bowman.prototype->add<engine::AnimationController>().controller = {"unit"};
    bowman.prototype->add<archer>().arrow = {"Arrow", &world.engine().templates().get("Arrow")};
    Character& unit = world.unit(bowman, {0, 0, 0});
    archer& bow = *unit.object().get<archer>();
    bow.arrowSpawner = world.objects().create("Arrow spawner", &unit.object());
    const auto& animator = *unit.object().get<engine::AnimationController>();
    world.world.step();

    // Frame by frame: the phase the bow's tick sees (the animation moves after the ticks) and
    // the attack state the unit's tick left on the animator before it.
    struct Seen {
        int shots = 0, mismatches = 0, framesAttacking = 0;
    };
    const auto watch = [&](float seconds) {
        Seen seen;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            const float phase = animator.normalizedTime();
            // Read before the step, because a shot sets shooting and replaces newArrow; read
            // afterwards, they would show the outcome of the decision instead of its inputs.
            const bool wasShooting = bow.shooting;
            const engine::SceneObject* last = bow.newArrow.get();
            world.world.step();
            const bool attacking = animator.getBool("Attacking");
            // An arrow that reaches the end of its lifetime empties newArrow, which changes the
            // pointer as well; the first condition keeps that from counting as a shot.
            const bool loosed = bow.newArrow && bow.newArrow.get() != last;
            seen.shots += loosed;
            seen.framesAttacking += attacking;
            seen.mismatches += loosed != bowStep(phase, attacking, wasShooting).loose;
        }
        return seen;
    };
    const Seen fighting = watch(3);
    EXPECT_EQ(fighting.mismatches, 0);
    EXPECT_GE(fighting.shots, 3);  // a shot a cycle of half a second, with a rest after each
    enemy.lives = 0;
    // Only the agreement with bowStep is checked in these few frames, since the unit may still be
    // attacking in some of them; the next window demands no attacks and no shots.
    EXPECT_EQ(watch(0.1f).mismatches, 0);  // the fight ends: the target falls and is removed
    const Seen after = watch(3);
    EXPECT_EQ(after.mismatches, 0);
    EXPECT_EQ(after.framesAttacking, 0);
    EXPECT_EQ(after.shots, 0);
}
}  // namespace
namespace {
TEST(ArrowFlight, TurnsAlongItsFlightAndStopsDeadInItsTarget) {
    engine::testing::TestWorld world([](engine::Registry& r) {
        testing::registerAll(r);
        engine::registerPhysicsTypes(r);
    });
    engine::installPhysics(world.engine());
    auto& owner = world.objects().create("Bowman");
    owner.setTag(std::string(tags::knight));
    auto& a = world.objects().create("Arrow");
    a.setPosition({0, 5, 0});
    auto& body = a.add<engine::RigidBody>();
    auto& volume = a.add<engine::BoxShape>();
    volume.setSize({0.1f, 0.1f, 0.8f});
    volume.setTrigger(true);
    auto& arrow = a.add<Arrow>();
    arrow.arrowOwner = owner;
    world.step();
    body.setVelocity({0, 0, 10});
    world.step(3);
    EXPECT_GT(a.forward().z, 0.9f);  // points where it flies, dipping as it falls
    EXPECT_LT(a.forward().y, 0.0f);
    auto& orc = world.objects().create("Orc");
    orc.setTag(std::string(tags::enemy));
    const engine::PhysicsWorld& physics = *engine::physicsWorld(world.engine());
    // The ray starts 1 above the arrow and reaches 2 down. Hitting the arrow now gives the same
    // ray's miss after the strike its meaning.
    const engine::Ray down{a.position() + engine::Vec3(0, 1, 0), {0, -1, 0}};
    ASSERT_TRUE(physics.castRay(down, 2));
    EXPECT_EQ(physics.castRay(down, 2)->object, &a);
    arrow.onTriggerEnter(orc);
    EXPECT_EQ(body.velocity(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(a.parent(), &orc);
    world.step();
    // Carried by its unit, it has left the physics world: nothing meets it or hits it any more.
    EXPECT_FALSE(physics.castRay({a.position() + engine::Vec3(0, 1, 0), {0, -1, 0}}, 2));
    // The orc stands still, so any change of position over these steps would come from the arrow's
    // own motion.
    const engine::Vec3 before = a.position();
    world.step(3);
    EXPECT_EQ(a.position(), before);  // no longer falls
}
}  // namespace
}  // namespace game::battle
