/*
 * Checks that kinematic bodies follow their transforms, both as children of a moved object and
 * after a simulated body turns kinematic on impact. Ray casts confirm that the collision shapes,
 * and not just the scene objects, have moved along.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.hpp"

namespace engine {
namespace {
using physics_testing::PhysicsScene;

// Starts 10 above the point and ends 10 below it, so anything near that height is found.
std::optional<RayHit> castDownAt(PhysicsScene& scene, const Vec3& at) {
    return scene.physics->castRayDown(at + Vec3(0, 10, 0), 20);
}

TEST(KinematicTest, AKinematicChildMovesWithItsParent) {
    PhysicsScene scene;
    SceneObject& cart = scene.object("cart", {0, 0, 0});
    SceneObject& flag = scene.object("flag", {0, 0, 0}, &cart);
    flag.setLocalPosition({0, 0, 2});
    flag.add<BoxShape>().setSize({0.5f, 0.5f, 0.5f});
    flag.add<RigidBody>().setKinematic(true);
    scene.world.step();
    ASSERT_TRUE(castDownAt(scene, {0, 0, 2}));

    cart.setPosition({10, 0, 0});
    // A quarter turn about y carries the local offset (0, 0, 2) to (2, 0, 0), which puts the flag
    // at x = 10 + 2 = 12.
    cart.setEulerAngles({0, 90, 0});  // the flag's offset now points along +x
    scene.world.step();
    const auto hit = castDownAt(scene, {12, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &flag);
    EXPECT_FALSE(castDownAt(scene, {0, 0, 2}).has_value());
    // The flag would be here if it had followed the cart's position but not its turn.
    EXPECT_FALSE(castDownAt(scene, {10, 0, 2}).has_value());
    EXPECT_NEAR(glm::distance(flag.position(), Vec3(12, 0, 0)), 0, 1e-4f);
}

// An arrow that sticks in what it strikes: it stops, turns kinematic and becomes a child of it.
class StickOnEntry : public Behaviour {
  public:
    void onTriggerEnter(SceneObject& other) override {
        ++entries;
        auto* body = object().get<RigidBody>();
        body->setVelocity(Vec3(0));
        body->setKinematic(true);
        object().setParent(&other);
    }
    int entries = 0;
};

TEST(KinematicTest, AStruckArrowStopsAndThenMovesWithWhatItStruck) {
    PhysicsScene scene;
    scene.world.engine().registry().add<StickOnEntry>("StickOnEntry");
    SceneObject& unit = scene.object("unit", {0, 1, 10});
    unit.add<CapsuleShape>();
    SceneObject& arrow = scene.object("arrow", {0, 1, 0});
    arrow.add<BoxShape>().setSize({0.05f, 0.05f, 0.6f});
    arrow.get<BoxShape>()->setTrigger(true);
    auto& body = arrow.add<RigidBody>();
    body.setUseGravity(false);
    // A velocity change does not depend on mass, so the arrow flies at 20 along z; with gravity
    // off it stays level.
    body.addForce({0, 0, 20}, ForceKind::velocityChange);
    auto& stick = arrow.add<StickOnEntry>();

    ASSERT_TRUE(scene.world.stepUntil([&] { return stick.entries > 0; }, 2));
    const Vec3 struck = arrow.position();
    // The unit's centre at 10, less 0.3 for half the arrow and 0.5 for the capsule's radius, gives
    // 9.2; the tolerance allows for the distance flown within a step.
    EXPECT_NEAR(struck.z, 9.2f, 0.5f);
    scene.world.step(10);
    EXPECT_EQ(arrow.position(), struck);  // no longer simulated
    EXPECT_EQ(arrow.parent(), &unit);

    unit.setPosition({5, 1, 10});
    scene.world.step(10);
    // Only the unit was moved, by 5 along x, so the arrow's shift has to come through its new
    // parent.
    EXPECT_NEAR(glm::distance(arrow.position(), struck + Vec3(5, 0, 0)), 0, 1e-4f);
    // Comes down at the arrow's expected centre, short of the unit along z, so the arrow is what
    // it should hit.
    const auto hit = scene.physics->castRayDown(struck + Vec3(5, 0.5f, 0), 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &arrow);
    EXPECT_EQ(stick.entries, 1);  // still touching the unit: no new entry
}
}  // namespace
}  // namespace engine
