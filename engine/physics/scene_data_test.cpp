/*
 * Checks that physics components made from data, either a scene file or a template, give the right
 * shapes and bodies. Rays probe where the shapes begin and end, and a moved copy shows that bodies
 * are not shared.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.hpp"

namespace engine {
namespace {
constexpr const char* kYard = R"({"objects": [
  {"name": "ground", "components": [{"type": "GroundShape", "size": [40, 40]}]},
  {"name": "gate", "position": [0, 0, 5],
   "components": [{"type": "BoxShape", "size": [2, 2, 2], "center": [0, 2, 0], "trigger": true}]},
  {"name": "log", "position": [10, 1, 0], "components": [{"type": "CapsuleShape", "radius": 0.25, "height": 3, "axis": 2}]}
]})";

// One ray and what it should meet; a null hit means that the ray must miss, and distance is then
// not looked at.
struct DataRay {
    const char* what;
    Ray ray;
    const char* hit;
    float distance;
};

TEST(SceneDataTest, ShapesTakeTheirSizesFromSceneData) {
    testing::TempAssets assets;
    assets.write("scenes/yard.json", kYard);
    testing::TestWorldOptions options = physics_testing::options(0.02f);
    options.assetsDir = assets.dir();
    testing::TestWorld world(physics_testing::registerTypes, options);
    PhysicsWorld& physics = installPhysics(world.engine());
    world.engine().loadSceneNow("yard");
    // Each shape gets a ray that meets it and one that just misses. The ground reaches 20 from its
    // middle, so x = 21 is past the edge. The gate spans heights 1 to 3 and starts at z = 4, which
    // is 9 from z = -5. The log's height of 3 includes its round ends, so it starts at z = -1.5,
    // 8.5 from the ray's origin, and its top is at 1.25, below the ray at 1.3.
    const DataRay cases[] = {
        {"the ground's top is at its object", {{3, 5, -3}, {0, -1, 0}}, "ground", 5},
        {"the ground ends at its size", {{21, 5, 0}, {0, -1, 0}}, nullptr, 0},
        {"the gate's box is lifted by its centre", {{0, 2.9f, -5}, {0, 0, 1}}, "gate", 9},
        {"below the lifted box the ray passes", {{0, 0.5f, -5}, {0, 0, 1}}, nullptr, 0},
        {"the capsule lies along z, three long", {{10, 1, -10}, {0, 0, 1}}, "log", 8.5f},
        {"and a quarter thick", {{10, 1.3f, -10}, {0, 0, 1}}, nullptr, 0},
    };
    for (const DataRay& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics.castRay(c.ray, 30);
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // Stops the test here on a miss, as the lines below read through the hit.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
}

TEST(SceneDataTest, EveryPlacedCopyOfATemplateHasItsOwnBody) {
    physics_testing::PhysicsScene scene;
    SceneObject& proto = scene.world.objects().createPrototype("crate");
    proto.add<BoxShape>();
    proto.add<RigidBody>().setUseGravity(false);
    SceneObject& a = scene.world.engine().place(TemplateRef{"crate", &proto}, {0, 5, 0}, Quat(1, 0, 0, 0));
    SceneObject& b = scene.world.engine().place(TemplateRef{"crate", &proto}, {4, 5, 0}, Quat(1, 0, 0, 0));
    // Only a is pushed: at 2 per second it reaches z = 2 after fifty steps of 0.02 s, while b must
    // stay exactly where it was placed. The rays then show that each shape is found where its own
    // object is, and that a has left nothing behind at z = 0.
    a.get<RigidBody>()->addForce({0, 0, 2}, ForceKind::velocityChange);
    scene.world.step(50);
    EXPECT_NEAR(a.position().z, 2, 1e-3f);
    EXPECT_EQ(b.position(), Vec3(4, 5, 0));
    EXPECT_EQ(scene.physics->castRayDown({0, 10, 2}, 20)->object, &a);
    EXPECT_EQ(scene.physics->castRayDown({4, 10, 0}, 20)->object, &b);
    EXPECT_FALSE(
        scene.physics->castRayDown({0, 10, 0}, 20).has_value());  // the prototype is not in the world
}
}  // namespace
}  // namespace engine
