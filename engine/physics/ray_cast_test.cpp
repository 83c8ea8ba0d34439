/*
 * Checks ray casts against scenes of known geometry: nearest hits, bounded and downward casts,
 * ordered lists of hits and the trigger filter. The fixture tests share one row of shapes, built
 * afresh for each test, so a test may move or remove objects. The later tests build a scene per
 * case, move an object and run a frame before casting, because the physics phase is what carries
 * moved transforms into the physics world. Expected points follow from the shapes' sizes and
 * positions, so changing either means working them out again.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.hpp"

namespace engine {
namespace {
using physics_testing::PhysicsScene;

// Ground at y = 0, then along +z from the origin: a trigger volume, a box, a sphere, a capsule.
class RayCastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.shaped<GroundShape>("ground", {0, 0, 0}).setSize({200, 200});
        // Fence, sphere and capsule keep their default sizes; the expected hits at z = 4.5, 19.5
        // and 30.5 need each to reach 0.5 from its centre along z.
        scene.shaped<BoxShape>("fence", {0, 1, 5}).setTrigger(true);
        // Two units deep around z = 10, so the near face is at z = 9.
        scene.shaped<BoxShape>("box", {0, 1, 10}).setSize({2, 2, 2});
        scene.shaped<SphereShape>("sphere", {0, 1, 20});
        scene.shaped<CapsuleShape>("capsule", {0, 1, 30});
    }
    PhysicsScene scene;
};

struct RayCase {
    const char* what;
    Ray ray;
    float maxDistance;
    RayTriggers triggers;
    const char* hit;  // nullptr: a miss
    // Point and normal are compared only when a hit is expected; misses leave them empty.
    Vec3 point;
    Vec3 normal;
};

TEST_F(RayCastTest, ReturnsTheNearestShapeOrMissesCleanly) {
    const Vec3 ahead(0, 0, 1);
    // The bounded ray starts at z = -10, 19 units before the box's face at z = 9, so 18.9 ends
    // just short. The slanted direction (3, -4, 0) has length 5 and is deliberately not
    // normalised: from (-3, 4, 50) it meets the ground at (0, 0, 50), and the distance must come
    // out as 5 world units, not as 1 multiple of the direction.
    const RayCase cases[] = {
        {"trigger volumes stop rays by default",
         {{0, 1, -10}, ahead},
         kUnlimited,
         RayTriggers::hit,
         "fence",
         {0, 1, 4.5f},
         {0, 0, -1}},
        {"nearest solid shape past a skipped trigger",
         {{0, 1, -10}, ahead},
         kUnlimited,
         RayTriggers::skip,
         "box",
         {0, 1, 9},
         {0, 0, -1}},
        {"a bounded ray that stops short misses",
         {{0, 1, -10}, ahead},
         18.9f,
         RayTriggers::skip,
         nullptr,
         {},
         {}},
        {"a sphere behind the box, from between them",
         {{0, 1, 15}, ahead},
         kUnlimited,
         RayTriggers::hit,
         "sphere",
         {0, 1, 19.5f},
         {0, 0, -1}},
        {"a capsule from behind",
         {{0, 1, 40}, -ahead},
         kUnlimited,
         RayTriggers::hit,
         "capsule",
         {0, 1, 30.5f},
         {0, 0, 1}},
        {"the ground from above, along a slant",
         {{-3, 4, 50}, {3, -4, 0}},
         kUnlimited,
         RayTriggers::hit,
         "ground",
         {0, 0, 50},
         {0, 1, 0}},
        {"up into the empty sky", {{0, 1, 0}, {0, 1, 0}}, kUnlimited, RayTriggers::hit, nullptr, {}, {}},
        {"a direction of zero length", {{0, 1, 0}, {0, 0, 0}}, kUnlimited, RayTriggers::hit, nullptr, {}, {}},
        {"from far away the point keeps its precision",
         {{0, 1, -20000}, ahead},
         kUnlimited,
         RayTriggers::skip,
         "box",
         {0, 1, 9},
         {0, 0, -1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = scene.physics->castRay(c.ray, c.maxDistance, c.triggers);
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // ASSERT leaves the whole test, so an unexpected miss is never dereferenced below, but the
        // remaining cases do not run either.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_NEAR(glm::distance(hit->point, c.point), 0, 2e-4f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0, 1e-3f);
        // For the ray from z = -20000 the distance is 20009, where neighbouring floats lie about
        // 0.002 apart, so this tolerance accepts only the exact float.
        EXPECT_NEAR(hit->distance, glm::distance(c.ray.origin, c.point), 2e-4f);
        EXPECT_EQ(&hit->shape->object(), hit->object);
    }
}

TEST_F(RayCastTest, StraightDownCastIsBoundedByItsLength) {
    const auto hit = scene.physics->castRayDown({7, 3, -40}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "ground");
    EXPECT_NEAR(hit->distance, 3, 1e-4f);
    // From y = 3 a length of 2.5 ends at y = 0.5, above the ground.
    EXPECT_FALSE(scene.physics->castRayDown({7, 3, -40}, 2.5f).has_value());
}

TEST_F(RayCastTest, AllHitsComeNearestFirst) {
    std::vector<RayHit> hits;
    scene.physics->castRayAll({{0, 1, -10}, {0, 0, 1}}, kUnlimited, hits, RayTriggers::skip);
    std::vector<std::string> names;
    for (const RayHit& h : hits) names.push_back(h.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"box", "sphere", "capsule"}));
    // 25 units from z = -10 end at z = 15, past the box but before the sphere at 19.5. The vector
    // still holds three hits from the first cast, so a count of 2 also shows that it is cleared.
    scene.physics->castRayAll({{0, 1, -10}, {0, 0, 1}}, 25, hits);
    EXPECT_EQ(hits.size(), 2u);  // the trigger and the box
}

TEST_F(RayCastTest, ShapesFollowTheirObjectsAndLeaveWithThem) {
    const Ray ray{{0, 1, -10}, {0, 0, 1}};
    SceneObject& box = scene.world.find("box");
    box.setPosition({50, 1, 10});
    box.setLocalScale({1, 1, 3});  // six units deep now
    // The frame's sync notices the changed scale and makes the shape again; a move alone would
    // only give it a new pose and bounds.
    scene.world.step();
    auto hit = scene.physics->castRay(ray, kUnlimited, RayTriggers::skip);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "sphere");
    hit = scene.physics->castRay({{50, 1, -10}, {0, 0, 1}}, kUnlimited, RayTriggers::skip);
    ASSERT_TRUE(hit.has_value());
    // Half of the scaled depth of 6 puts the near face at 10 - 3 = 7.
    EXPECT_NEAR(hit->point.z, 7, 1e-3f);

    // No frame runs after this or after the removal below: a shape must be gone from ray casts as
    // soon as its object is inactive or removed.
    scene.world.find("sphere").setActive(false);
    hit = scene.physics->castRay(ray, kUnlimited, RayTriggers::skip);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "capsule");
    scene.world.objects().removeNow(scene.world.find("capsule"));
    EXPECT_FALSE(scene.physics->castRay(ray, kUnlimited, RayTriggers::skip).has_value());
}
// A shape's bounds follow its object when it moves and turns: a long shape turned to lie along
// another axis is found at its far end, and not past it; so too after it changed layers.
TEST(RayCastTurnedShapes, ATurnedShapeIsFoundAlongItsWholeLength) {
    struct Case {
        const char* what;
        void (*shape)(SceneObject&);
        Quat turn;
        Vec3 along;  // the direction it lies in once turned
        // The capsule is 4 long with its round ends included, so its straight side stops at 2 -
        // 0.5 = 1.5; the boxes reach 2.
        float reach;  // how far its top surface reaches from its centre that way
        const char* layer;
    };
    const Case cases[] = {
        {"capsule turned onto x",
         [](SceneObject& o) { o.add<CapsuleShape>().setDimensions(0.5f, 4, CapsuleShape::y); },
         glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)), {1, 0, 0}, 1.5f, ""},
        {"box turned onto z",
         [](SceneObject& o) { o.add<BoxShape>().setSize({4, 1, 1}); },
         glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)), {0, 0, 1}, 2.0f, ""},
        {"box turned a quarter way",
         [](SceneObject& o) { o.add<BoxShape>().setSize({4, 1, 1}); },
         glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)), glm::normalize(Vec3(1, 0, -1)), 1.9f, ""},
        {"capsule moved to another layer first",
         [](SceneObject& o) { o.add<CapsuleShape>().setDimensions(0.5f, 4, CapsuleShape::y); },
         glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)), {1, 0, 0}, 1.5f, "walkers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene scene;
        SceneObject& thing = scene.object("thing", {0, 1, 0});
        c.shape(thing);
        scene.world.step();
        // A case that names a layer must use a capsule, since get<CapsuleShape>() is dereferenced.
        // Filing a shape again gives it a new broadphase handle, and its follower must hold that
        // one when the move below updates the bounds.
        if (*c.layer) {
            thing.get<CapsuleShape>()->setLayer(c.layer);
            scene.world.step();
        }
        const Vec3 centre(40, 1, 30);
        thing.setPosition(centre);
        thing.setRotation(c.turn);
        scene.world.step();
        // Before its turn no shape here covers this spot, so a pose or bounds left unturned would
        // show as a miss.
        const auto hit = scene.physics->castRayDown(centre + c.along * c.reach + Vec3(0, 5, 0), 10);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, &thing);
        // 0.6 further on is past the end in each case: 2.1 for the capsules, 2.6 and 2.5 for the
        // boxes, against a half length of 2.
        EXPECT_FALSE(scene.physics->castRayDown(centre + c.along * (c.reach + 0.6f) + Vec3(0, 5, 0), 10));
        EXPECT_FALSE(scene.physics->castRayDown(Vec3(0, 6, 0), 10)) << "nothing is left where it stood";
    }
}
// A body its object moved is found by a ray where it stands, also in a frame without a step (four
// frames to a step here).
TEST(RayCastMovedBodies, ABodyMovedInAFrameWithoutAStepIsFoundWhereItStands) {
    for (const bool kinematic : {true, false}) {
        PhysicsScene scene(0.005f);
        SceneObject& crate = scene.object("crate", {0, 1, 0});
        crate.add<BoxShape>();
        auto& body = crate.add<RigidBody>();
        body.setKinematic(kinematic);
        // With no gravity the dynamic body stays at rest, so its place comes from setPosition
        // alone.
        body.setUseGravity(false);
        scene.world.step(8);
        const std::uint64_t steps = scene.physics->stepsTaken();
        int frames = 0;
        // Eight moves of 5 units, each wider than the crate, so that the old and new places never
        // overlap and the second cast can tell a stale position from the current one.
        for (float x = 0; x < 40; x += 5, ++frames) {
            crate.setPosition({x, 1, 0});
            // Transforms are synced before steps are counted out, so the body's pose and bounds
            // are updated even when this frame's 0.005 s completes no step.
            scene.world.step();
            const auto hit = scene.physics->castRayDown({x, 10, 0}, 20);
            ASSERT_TRUE(hit.has_value()) << (kinematic ? "kinematic" : "dynamic") << " at " << x;
            EXPECT_EQ(hit->object, &crate);
            EXPECT_FALSE(scene.physics->castRayDown({x - 5, 10, 0}, 20).has_value());
        }
        // Guards the premise of the test: if every frame took a step, the casts above would no
        // longer cover frames without one.
        EXPECT_LT(scene.physics->stepsTaken() - steps, static_cast<std::uint64_t>(frames));  // some frames had no step
    }
}
}  // namespace
}  // namespace engine
