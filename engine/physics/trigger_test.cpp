#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.hpp"

namespace engine {
namespace {
using physics_testing::PhysicsScene;
using physics_testing::TriggerLog;
using Names = std::vector<std::string>;

// A trigger volume "gate" two units wide standing on the origin.
class TriggerTest : public ::testing::Test {
  protected:
    TriggerTest() : gate(scene.object("gate", {0, 1, 0})) {
        gate.add<BoxShape>().setSize({2, 2, 2});
        gate.get<BoxShape>()->setTrigger(true);
        gate.add<TriggerLog>();
    }
    SceneObject& rider(const Vec3& at) {
        SceneObject& o = scene.object("rider", at);
        o.add<SphereShape>().setRadius(0.25f);
        o.add<RigidBody>().setKinematic(true);
        o.add<TriggerLog>();
        return o;
    }
    static const Names& log(SceneObject& o) { return o.get<TriggerLog>()->entered; }
    // Moves the object along x a little each frame from `from` to `to`.
    void ride(SceneObject& o, float from, float to) {
        const int frames = 40;
        for (int i = 0; i <= frames; ++i) {
            o.setPosition({from + (to - from) * static_cast<float>(i) / frames, 1, 0});
            scene.world.step();
        }
    }

    PhysicsScene scene;
    SceneObject& gate;
};

TEST_F(TriggerTest, EachEntryIsReportedOnceToBothObjects) {
    SceneObject& r = rider({-5, 1, 0});
    ride(r, -5, 0);
    scene.world.step(20);  // staying inside is not a new entry
    EXPECT_EQ(log(gate), Names{"rider"});
    EXPECT_EQ(log(r), Names{"gate"});
    ride(r, 0, 5);
    ride(r, 5, -5);  // out and back in again: a second entry
    EXPECT_EQ(log(gate), (Names{"rider", "rider"}));
    EXPECT_EQ(log(r), (Names{"gate", "gate"}));
}

// An arrow placed at the bow, inside its own archer, takes its owner's tag when first active;
// it must not hear of the archer before that.
TEST_F(TriggerTest, AnObjectPlacedInsideAVolumeHearsOfItAfterItsFirstActivation) {
    SceneObject& r = rider({0, 1, 0});  // placed inside the gate between two frames
    scene.world.step();                 // physics runs before the first activation
    EXPECT_TRUE(log(gate).empty());
    EXPECT_TRUE(log(r).empty());
    scene.world.step();
    EXPECT_EQ(log(gate), Names{"rider"});
    EXPECT_EQ(log(r), Names{"gate"});
    EXPECT_FALSE(r.get<TriggerLog>()->heardBeforeFirstActive);
    scene.world.step(10);
    EXPECT_EQ(log(r), Names{"gate"});
}

TEST_F(TriggerTest, AFallingTriggerMeetsTheGroundOnceAndFallsThrough) {
    scene.shaped<GroundShape>("ground", {0, 0, 10}).setSize({10, 10});
    scene.world.find("ground").add<TriggerLog>();
    SceneObject& arrow = scene.object("arrow", {0, 2, 10});
    arrow.add<BoxShape>().setSize({0.1f, 0.1f, 0.8f});
    arrow.get<BoxShape>()->setTrigger(true);
    arrow.add<RigidBody>();
    arrow.add<TriggerLog>();
    scene.world.stepSeconds(1.5f);
    EXPECT_EQ(log(arrow), Names{"ground"});
    EXPECT_EQ(log(scene.world.find("ground")), Names{"arrow"});
    EXPECT_LT(arrow.position().y, -1.0f);  // a trigger pushes nothing and is not held up
}

TEST_F(TriggerTest, ShapesWithoutBodiesDoNotReportToEachOther) {
    SceneObject& post = scene.object("post", {0, 1, 0});
    post.add<BoxShape>();
    post.add<TriggerLog>();
    scene.world.step(10);
    EXPECT_TRUE(log(gate).empty());
    EXPECT_TRUE(log(post).empty());
}

// A unit walks (its object moved, no body) into an arrow that hangs still: the unit's move must
// find the arrow, in a pack of other units that never meet each other.
TEST_F(TriggerTest, AShapeWithoutABodyWalkingIntoAStillBodyIsHeard) {
    SceneObject& arrow = scene.object("arrow", {0, 1, 6});
    arrow.add<BoxShape>().setSize({0.1f, 0.1f, 0.8f});
    arrow.get<BoxShape>()->setTrigger(true);
    arrow.add<RigidBody>().setKinematic(true);
    arrow.add<TriggerLog>();
    for (int i = 0; i < 30; ++i) {
        const float x = 0.3f * static_cast<float>(i % 6), z = 10.0f + 0.3f * static_cast<float>(i / 6);
        scene.object("packed", {x, 1, z}).add<CapsuleShape>();
    }
    SceneObject& unit = scene.object("unit", {-5, 1, 6});
    unit.add<CapsuleShape>();
    unit.add<TriggerLog>();
    scene.world.step(5);
    for (int i = 0; i <= 40; ++i) {
        unit.setPosition({-5 + 10 * static_cast<float>(i) / 40, 1, 6});
        scene.world.step();
    }
    EXPECT_EQ(log(arrow), Names{"unit"});
    EXPECT_EQ(log(unit), Names{"arrow"});
}

// Removing an object from inside its own entry moment, as an arrow that vanishes on the ground does.
class VanishOnEntry : public Behaviour {
  public:
    void onTriggerEnter(SceneObject&) override { object().store().removeNow(object()); }
};

TEST_F(TriggerTest, AnObjectMayRemoveItselfOnEntry) {
    scene.world.engine().registry().add<VanishOnEntry>("VanishOnEntry");
    SceneObject& r = rider({-5, 1, 0});
    r.add<VanishOnEntry>();
    const ObjRef riderRef = r.ref();
    ride(r, -5, -2);  // not there yet
    ASSERT_TRUE(riderRef);
    for (int i = 0; i < 20 && riderRef; ++i) {
        riderRef->translate({0.2f, 0, 0});
        scene.world.step();
    }
    EXPECT_FALSE(riderRef);
    scene.world.step(5);
    EXPECT_LE(log(gate).size(), 1u);
    EXPECT_FALSE(scene.physics->castRay({{-5, 1, 0}, {1, 0, 0}}, 10, RayTriggers::skip).has_value());
}
// Small stand-alone shapes are looked up in a grid, large ones in a tree: a body meets both alike,
// also when a change of scale moves a shape from one to the other while the body is inside it, and
// a shape may leave while a body touches it.
TEST(TriggerShapeSizes, BodiesMeetSmallAndLargeShapesAlikeAcrossAChangeOfSize) {
    const auto log = [](SceneObject& o) -> const Names& { return o.get<TriggerLog>()->entered; };
    struct Case {
        const char* what;
        float before, after;  // the post's scale
    };
    const Case cases[] = {{"small", 1, 2}, {"large", 30, 40}, {"small to large", 1, 30}, {"large to small", 30, 1}};
    for (const Case& c : cases) {
        PhysicsScene s;
        SceneObject& post = s.object("post", {0, 1, 20});
        post.add<BoxShape>();
        post.setLocalScale(Vec3(c.before));
        post.add<TriggerLog>();
        SceneObject& r = s.object("rider", {-40, 1, 20});
        auto& volume = r.add<SphereShape>();
        volume.setRadius(0.25f);
        volume.setTrigger(true);
        r.add<RigidBody>().setKinematic(true);
        r.add<TriggerLog>();
        s.world.step();
        r.setPosition({0, 1, 20});
        s.world.step(2);
        post.setLocalScale(Vec3(c.after));  // still inside: no new entry
        s.world.step(2);
        r.setPosition({-40, 1, 20});
        s.world.step(2);
        r.setPosition({0, 1, 20});  // back in: a second one
        s.world.step(2);
        EXPECT_EQ(log(post), (Names{"rider", "rider"})) << c.what;
        EXPECT_EQ(log(r), (Names{"post", "post"})) << c.what;
        s.world.objects().removeNow(post);  // while touched
        s.world.step(2);
        EXPECT_FALSE(s.physics->castRay({{0, 1, -20}, {0, 0, 1}}, 100, RayTriggers::skip).has_value()) << c.what;
        EXPECT_EQ(log(r), (Names{"post", "post"})) << c.what;
    }
}
}  // namespace
}  // namespace engine
