/*
 * Checks that layers kept apart exchange no contacts or trigger entries, that rays find their
 * shapes all the same, and that changes to layers reach shapes at rest. Several tests share a
 * fixture with a trigger volume and a kinematic body that is moved into it, and count the entries
 * logged. The others build a scene of their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/physics_test_support.hpp"

namespace engine {
namespace {
using physics_testing::PhysicsScene;
using physics_testing::TriggerLog;

// A trigger volume "gate" on the origin, and a small kinematic "rider" that rides through it.
struct Riding {
    explicit Riding(const std::string& gateLayer, const std::string& riderLayer)
        : gate(scene.object("gate", {0, 1, 0})), rider(scene.object("rider", {-5, 1, 0})) {
        auto& volume = gate.add<BoxShape>();
        volume.setSize({2, 2, 2});
        volume.setTrigger(true);
        volume.setLayer(gateLayer);
        gate.add<TriggerLog>();
        rider.add<SphereShape>().setLayer(riderLayer);
        rider.add<RigidBody>().setKinematic(true);
        rider.add<TriggerLog>();
    }
    void ride(float from, float to) {
        // Both ends are included: from -5 to 0 the rider moves 0.25 a step and finishes inside the
        // gate, having gone in once and never out.
        for (int i = 0; i <= 20; ++i) {
            rider.setPosition({from + (to - from) * static_cast<float>(i) / 20, 1, 0});
            scene.world.step();
        }
    }
    std::size_t entries() const { return gate.get<TriggerLog>()->entered.size(); }

    // Declared before the references, because the constructor creates both objects in it.
    PhysicsScene scene;
    SceneObject& gate;
    SceneObject& rider;
};

TEST(CollisionLayers, OnlyLayersKeptApartMissEachOther) {
    struct Case {
        const char *gate, *rider;
        std::size_t entries;
    };
    const Case cases[] = {
        {"", "", 1},                      // the unnamed layer meets everything
        {"knights", "knight arrows", 0},  // kept apart
        {"knight arrows", "knights", 0},  // either way round
        {"enemies", "knight arrows", 1},
        {"knight arrows", "knight arrows", 1},  // a layer meets itself unless told otherwise
        {"", "knight arrows", 1},
    };
    for (const Case& c : cases) {
        Riding r(c.gate, c.rider);
        // Set before the first step, so that no pair can have formed under the default of all
        // layers meeting.
        r.scene.physics->setLayersMeet("knights", "knight arrows", false);
        r.ride(-5, 0);
        EXPECT_EQ(r.entries(), c.entries) << c.gate << " / " << c.rider;
        // Both objects carry a log, since an entry is expected on either side of the pair.
        EXPECT_EQ(r.rider.get<TriggerLog>()->entered.size(), c.entries) << c.gate << " / " << c.rider;
    }
}

TEST(CollisionLayers, ABodyFallsThroughTheGroundOfALayerKeptApartAndRestsOnAnother) {
    PhysicsScene scene;
    scene.physics->setLayersMeet("stones", "soft ground", false);
    scene.shaped<GroundShape>("ground", {0, 0, 0}).setSize({10, 10});
    scene.world.find("ground").get<GroundShape>()->setLayer("soft ground");
    SceneObject& stone = scene.object("stone", {0, 2, 0});
    stone.add<BoxShape>().setLayer("stones");
    stone.add<RigidBody>();
    scene.world.stepSeconds(1.5f);
    // At Earth gravity a free fall of 1.5 seconds covers about 11 units, so a stone that passes
    // the ground is far below -2 by now.
    EXPECT_LT(stone.position().y, -2.0f);

    scene.physics->setLayersMeet("stones", "soft ground", true);
    stone.setPosition({0, 2, 0});
    // Clears the speed of the first fall, so that the second drop starts from rest too.
    stone.get<RigidBody>()->setVelocity(Vec3(0));
    scene.world.stepSeconds(1.5f);
    EXPECT_NEAR(stone.position().y, 0.5f, 0.1f);
}

TEST(CollisionLayers, RaysFindShapesOfEveryLayer) {
    Riding r("knights", "knight arrows");
    r.scene.physics->setLayersMeet("knights", "knight arrows", false);
    // One step lets the world take in the shapes at their positions before the rays are cast.
    r.scene.world.step();
    const auto hit = r.scene.physics->castRayDown({0, 5, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &r.gate);
    EXPECT_EQ(r.scene.physics->castRayDown({-5, 5, 0}, 10)->object, &r.rider);
}

// The rider rests inside the gate while their layers are apart: a pair that meets again, or a
// shape moved into a layer that meets, is found without either moving, and heard of once.
TEST(CollisionLayers, ChangesTakeEffectAtTheNextStepForShapesAtRest) {
    Riding r("knights", "knight arrows");
    const auto settings = [](const char* text) { return nlohmann::json::parse(text); };
    // The pair is named in the opposite order to the query below, as being apart has no direction.
    r.scene.physics->sceneLoaded(r.scene.world.engine(),
                                 settings(R"({"physics": {"layersApart": [["knight arrows", "knights"]]}})"));
    EXPECT_FALSE(r.scene.physics->layersMeet("knights", "knight arrows"));
    // Placed at the gate's centre and not moved again, so later entries can only come from the
    // layer changes.
    r.rider.setPosition({0, 1, 0});
    r.scene.world.step(5);
    EXPECT_EQ(r.entries(), 0u);

    // Settings that name no pairs also undo the ones set by the earlier load.
    r.scene.physics->sceneLoaded(r.scene.world.engine(), settings(R"({"physics": {}})"));  // all meet again
    EXPECT_TRUE(r.scene.physics->layersMeet("knights", "knight arrows"));
    r.scene.world.step(5);
    // Five steps of overlap make one entry, not five.
    EXPECT_EQ(r.entries(), 1u);

    // Kept apart before the rider joins this layer, so that the move itself ends the overlap with
    // the gate.
    r.scene.physics->setLayersMeet("knights", "enemy arrows", false);
    r.rider.get<SphereShape>()->setLayer("enemy arrows");  // out of the gate's reach at once
    r.scene.world.step(5);
    r.rider.get<SphereShape>()->setLayer("knight arrows");
    r.scene.world.step(5);
    // The return to a layer that meets the gate counts as a fresh entry, the second in all.
    EXPECT_EQ(r.entries(), 2u);
}

TEST(CollisionLayers, SettingsThatAreNotPairsOfNamesChangeNothing) {
    PhysicsScene scene;
    // One entry has a single name and the other a number in place of a name, so neither forms a
    // pair.
    scene.physics->sceneLoaded(scene.world.engine(),
                               nlohmann::json::parse(R"({"physics": {"layersApart": [["a"], ["b", 3]]}})"));
    EXPECT_TRUE(scene.physics->layersMeet("a", "b"));
    // Here the value is a plain string where a list of pairs belongs.
    scene.physics->sceneLoaded(scene.world.engine(), nlohmann::json::parse(R"({"physics": {"layersApart": "a"}})"));
    EXPECT_TRUE(scene.physics->layersMeet("a", "a"));
}
}  // namespace
}  // namespace engine
