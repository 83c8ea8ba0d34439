/*
 * Checks how forces, impulses, gravity and scene settings turn into velocity and movement, by
 * stepping a small scene and comparing with values worked out by hand. World steps are frames, and
 * physics steps run only when enough frame time has gathered, so several tests count the physics
 * steps as well.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.hpp"

namespace engine {
namespace {
using physics_testing::PhysicsScene;

// Puts a small box in the air, with nothing under it to touch. The scene owns the body, so the
// reference is good only as long as the scene; tests find the object again by the name "arrow".
RigidBody& floatingBody(PhysicsScene& scene, float mass, bool gravity) {
    SceneObject& o = scene.object("arrow", {0, 10, 0});
    o.add<BoxShape>().setSize({0.1f, 0.1f, 1});
    auto& body = o.add<RigidBody>();
    body.setMass(mass);
    body.setUseGravity(gravity);
    return body;
}

// With a step of 0.02 s, a mass of 0.25 turns the force (0, 120, 550) into a velocity of (0, 9.6,
// 44). Gravity is added without dividing by mass, as it is an acceleration.
TEST(RigidBodyTest, AForceForOneStepGainsForceTimesStepOverMass) {
    const Vec3 force(0, 120, 550);
    const struct {
        float mass;
        bool gravity;
    } cases[] = {{1, false}, {0.25f, false}, {3, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mass " << c.mass << (c.gravity ? " with gravity" : ""));
        // A new scene for each case, so that every body starts at rest and no force is left from
        // the case before.
        PhysicsScene scene;
        RigidBody& body = floatingBody(scene, c.mass, c.gravity);
        const float step = scene.physics->stepLength();
        body.addForce(force);
        EXPECT_EQ(body.velocity(), Vec3(0));  // nothing until the next step
        scene.world.step();
        const Vec3 gained = force * step / c.mass + (c.gravity ? scene.physics->gravity() * step : Vec3(0));
        // The tolerance grows with the expected speed, since the light body ends up much faster
        // than the heavy one.
        EXPECT_NEAR(glm::distance(body.velocity(), gained), 0, 1e-4f * glm::length(gained));
        scene.world.step();  // the force was for one step only
        const Vec3 after = gained + (c.gravity ? scene.physics->gravity() * step : Vec3(0));
        EXPECT_NEAR(glm::distance(body.velocity(), after), 0, 1e-4f * glm::length(after));
    }
}

// Two frames of 15 ms gather 30 ms, enough for one step of 20 ms with 10 ms left over. The force
// must outlast the first frame, which takes no step, and then gives 100 × 0.02 / 2 = 1.
TEST(RigidBodyTest, ForceWaitsForTheNextStepWhenFramesAreShorterThanASteps) {
    PhysicsScene scene(0.015f);
    RigidBody& body = floatingBody(scene, 2, false);
    body.addForce({0, 0, 100});
    scene.world.step();  // 15 ms: no step yet
    EXPECT_EQ(scene.physics->stepsTaken(), 0u);
    EXPECT_EQ(body.velocity(), Vec3(0));
    scene.world.step();  // 30 ms: one step
    EXPECT_EQ(scene.physics->stepsTaken(), 1u);
    EXPECT_NEAR(body.velocity().z, 100 * 0.02f / 2, 1e-5f);
}

// The impulse is divided by the mass, 8 / 4 = 2, while the velocity change of 3 is taken as it is.
// Fifty steps of 0.02 s then carry the body 2 along x and 3 along z.
TEST(RigidBodyTest, ImpulseAndVelocityChangeActAtOnce) {
    PhysicsScene scene;
    RigidBody& body = floatingBody(scene, 4, false);
    body.addForce({8, 0, 0}, ForceKind::impulse);
    EXPECT_NEAR(body.velocity().x, 2, 1e-6f);
    body.addForce({0, 0, 3}, ForceKind::velocityChange);
    EXPECT_NEAR(body.velocity().z, 3, 1e-6f);
    scene.world.step(50);  // one second of flight, no gravity
    const Vec3 at = scene.world.find("arrow").position();
    EXPECT_NEAR(at.x, 2, 1e-3f);
    EXPECT_NEAR(at.z, 3, 1e-3f);
    EXPECT_NEAR(at.y, 10, 1e-5f);
}

TEST(RigidBodyTest, NothingMovesAtTimeScaleZero) {
    PhysicsScene scene;
    RigidBody& body = floatingBody(scene, 1, true);
    body.addForce({0, 0, 50});
    scene.world.engine().setTimeScale(0);
    scene.world.step(30);
    EXPECT_EQ(scene.physics->stepsTaken(), 0u);
    EXPECT_EQ(scene.world.find("arrow").position(), Vec3(0, 10, 0));
    scene.world.engine().setTimeScale(1);
    scene.world.step();
    // Only z is compared, because gravity is on and changes y in the same step.
    EXPECT_NEAR(body.velocity().z, 50 * 0.02f, 1e-5f);  // the force waited for the step
}

// The ground's top is at height 0, so the crate's centre settles half its height above it, at 0.5.
// Rotation is frozen so that a tilt cannot change that height.
TEST(RigidBodyTest, AFallingBoxComesToRestOnTheGround) {
    PhysicsScene scene;
    scene.shaped<GroundShape>("ground", {0, 0, 0}).setSize({20, 20});
    SceneObject& crate = scene.object("crate", {0, 3, 0});
    crate.add<BoxShape>();
    crate.add<RigidBody>().setFreezeRotation(true);
    scene.world.stepSeconds(3);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.get<RigidBody>()->velocity().y, 0, 0.05f);
}

TEST(RigidBodyTest, StepsPerSecondComeFromTheSceneSettings) {
    testing::TempAssets assets;
    assets.write("scenes/field.json",
                 R"({"settings": {"physics": {"stepsPerSecond": 100, "gravity": [0, -5, 0]}},
        "objects": [{"name": "ball", "position": [0, 10, 0],
                     "components": [{"type": "SphereShape"}, {"type": "RigidBody", "mass": 2}]}]})");
    // Frames of 0.01 s match the scene's 100 steps per second, so each frame takes one physics
    // step. A hundred of them make one second, in which gravity of -5 gives a velocity of -5
    // whatever the mass.
    testing::TestWorldOptions options = physics_testing::options(0.01f);
    options.assetsDir = assets.dir();
    testing::TestWorld world(physics_testing::registerTypes, options);
    PhysicsWorld& physics = installPhysics(world.engine());
    world.engine().loadSceneNow("field");
    EXPECT_FLOAT_EQ(physics.stepLength(), 0.01f);
    world.step(100);
    EXPECT_EQ(physics.stepsTaken(), 100u);
    EXPECT_NEAR(world.find("ball").get<RigidBody>()->velocity().y, -5, 1e-3f);
}
}  // namespace
}  // namespace engine
