// Arrows in the shipped battle scene: each side's arrows fly through their own units without
// meeting them, and still meet the other side's units and the castle parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/battle/archer.hpp"
#include "game/battle/manager.hpp"
#include "game/common/arrow.hpp"
#include "game/common/tags.hpp"
#include "tests/battle/battle_world.hpp"

namespace {
// Writes down what met its object in a trigger volume.
class EntryLog : public engine::Behaviour {
  public:
    std::vector<std::string> met;
    void onTriggerEnter(engine::SceneObject& other) override { met.push_back(other.name()); }
};

class ArrowsInTheBattle : public ::testing::Test, public battle_e2e::ShippedWorld {
  protected:
    void SetUp() override {
        world.engine().registry().add<EntryLog>("EntryLog");
        world.prefs().setString("CurrentLevel", "1");
        world.engine().loadSceneNow("scene1");
        world.step();
        world.find("Manager").get<game::battle::Manager>()->startGame();
        world.step();
    }
    engine::SceneObject& place(const char* templateName, const engine::Vec3& at) {
        engine::SceneObject& o = world.engine().place(templateName, at, engine::Quat(1, 0, 0, 0));
        o.add<EntryLog>();
        return o;
    }
    // The archer looses an arrow as in battle, which is then sent level from `from` at 25 m/s
    // along `direction` (no arc, so that it flies through whatever stands in its line).
    game::Arrow& loose(engine::SceneObject& bowman, const engine::Vec3& from, const engine::Vec3& direction) {
        auto& bow = *bowman.get<game::battle::archer>();
        bow.startRoutine(bow.Shoot());
        bow.addArrowForce = false;
        engine::SceneObject& arrow = *bow.newArrow;
        arrow.setPosition(from);
        auto& body = *arrow.get<engine::RigidBody>();
        body.setUseGravity(false);
        body.setVelocity(direction * 25.0f);
        return *arrow.get<game::Arrow>();
    }
    static const std::vector<std::string>& met(engine::SceneObject& o) { return o.get<EntryLog>()->met; }
};

TEST_F(ArrowsInTheBattle, AnArrowPassesThroughItsOwnSideWithoutMeetingItAndSticksInTheEnemy) {
    struct Case {
        const char *archer, *own, *enemy;
        float towards;  // +z: from the player's castle toward the enemy's
    };
    const Case cases[] = {{"Archer", "Footman", "Raider", 1}, {"Enemy archer", "Raider", "Footman", -1}};
    float x = -20;
    for (const Case& c : cases) {
        x += 10;  // each case in a lane of its own
        const float d = c.towards;
        engine::SceneObject& bowman = place(c.archer, {x, 0, -26 - 4 * d});
        engine::SceneObject& own = place(c.own, {x, 0, -26});
        engine::SceneObject& enemy = place(c.enemy, {x, 0, -26 + 5 * d});
        world.step();
        game::Arrow& arrow = loose(bowman, {x, 1.3f, -26 - 3.7f * d}, {0, 0, d});
        const engine::ObjRef flying = arrow.object().ref();
        ASSERT_TRUE(world.stepUntil([&] { return !flying || arrow.stuck(); }, 1.0f)) << c.archer;
        ASSERT_TRUE(flying) << c.archer;
        EXPECT_EQ(arrow.object().parent(), &enemy) << c.archer;
        EXPECT_TRUE(met(own).empty()) << c.archer;
        EXPECT_TRUE(met(bowman).empty()) << c.archer;  // it leaves the bow inside its own archer
        ASSERT_FALSE(met(enemy).empty()) << c.archer;
        EXPECT_EQ(met(enemy).front(), arrow.object().name()) << c.archer;
    }
}

TEST_F(ArrowsInTheBattle, AnArrowStillMeetsTheCastlePartsAndTheGround) {
    engine::SceneObject& part = *world.objects().findAllWithTag(game::tags::enemyCastle).front();
    part.add<EntryLog>();
    const engine::Vec3 wall = part.position();
    engine::SceneObject& bowman = place("Archer", wall + engine::Vec3(0, 0, -12));
    world.step();
    game::Arrow& arrow = loose(bowman, wall + engine::Vec3(0, 2, -8), {0, 0, 1});
    const std::string name = arrow.object().name();
    ASSERT_TRUE(world.stepUntil([&] { return !met(part).empty(); }, 1.0f));
    EXPECT_EQ(met(part), std::vector<std::string>{name});
    // Dropped, it vanishes on the battle ground.
    const engine::ObjRef flying = arrow.object().ref();
    arrow.object().get<engine::RigidBody>()->setVelocity({0, -20, 0});
    EXPECT_TRUE(world.stepUntil([&] { return !flying; }, 1.0f));
}

TEST_F(ArrowsInTheBattle, TheBattleKeepsEachSidesArrowsApartFromItsOwnUnitsAndFromArrows) {
    const engine::PhysicsWorld& physics = *engine::physicsWorld(world.engine());
    EXPECT_FALSE(physics.layersMeet("knights", "knight arrows"));
    EXPECT_FALSE(physics.layersMeet("enemies", "enemy arrows"));
    EXPECT_FALSE(physics.layersMeet("knight arrows", "enemy arrows"));
    EXPECT_TRUE(physics.layersMeet("knights", "enemy arrows"));
    EXPECT_TRUE(physics.layersMeet("enemies", "knight arrows"));
    EXPECT_TRUE(physics.layersMeet("knight arrows", ""));  // ground, castle parts, falling stones
}
}  // namespace
