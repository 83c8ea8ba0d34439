// The shipped online content, headless, with the game as composed: the castle template's place
// and facing on both sides, the troop cards' portraits in both sides' colours, and the battle
// scene's walk mesh.
#include <gtest/gtest.h>

#include "engine/nav/agent_crowd.hpp"
#include "engine/testing/test_world.hpp"
#include "game/composition/composition.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/message_set.hpp"
#include "game/online/side_colours.hpp"

#include <filesystem>

namespace {
// Checks the shipped assets against the code that uses them, with no server or second player. The
// fixture registers the game's types and installs its services; two tests then read the castle
// template directly, and only the walk mesh test loads a scene.
struct ShippedOnline : ::testing::Test {
    engine::testing::TestWorld world{sandkeep::registerGameTypes, {.assetsDir = SANDKEEP_ASSETS}};
    ShippedOnline() { sandkeep::installServices(world.engine(), false); }
};

TEST_F(ShippedOnline, EachSidesTroopsAreMadeFacingTheOtherCastle) {
    namespace wire = game::online::wire;
    const engine::Vec3 templateAt = world.engine().templates().get(wire::templates::castle).localPosition();
    for (const bool master : {true, false}) {
        SCOPED_TRACE(master ? "master client" : "client");
        const wire::Placement own = wire::castlePlacement(templateAt, master);
        const wire::Placement other = wire::castlePlacement(templateAt, !master);
        // A unit's forward is +Z before its rotation. Both vectors have length 1, so their dot
        // product is 1 when the unit looks straight at the other castle, 0 when sideways and -1
        // when turned away; the tolerance allows about a quarter of a degree.
        const engine::Vec3 facing = wire::unitRotation(own.rotation) * engine::Vec3(0, 0, 1);
        const engine::Vec3 towardsEnemy = glm::normalize(other.position - own.position);
        EXPECT_NEAR(glm::dot(facing, towardsEnemy), 1.0f, 1e-5f);
    }
}

TEST_F(ShippedOnline, EveryTroopCardHasItsPortraitInBothSidesColours) {
    namespace wire = game::online::wire;
    const auto* castle =
        world.engine().templates().get(wire::templates::castle).getInChildren<game::online::CastleMultiplayer>(true);
    ASSERT_NE(castle, nullptr);
    // With no troops the loop below would pass without checking a single portrait.
    ASSERT_FALSE(castle->troops.empty());
    for (const game::Troop& troop : castle->troops)
        for (const bool master : {true, false}) {
            const std::string name = game::online::sidePortrait(troop.buttonImage, master).name;
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SANDKEEP_ASSETS) / "sprites" / (name + ".png")))
                << troop.deployableTroops.name << ": no portrait '" << name << "'";
        }
}

TEST_F(ShippedOnline, TheBattleGroundCarriesAWalkMesh) {
    world.engine().loadSceneNow("Online battle");
    const engine::AgentCrowd* crowd = engine::agentCrowd(world.engine());
    ASSERT_NE(crowd, nullptr);
    ASSERT_TRUE(crowd->hasWalkMesh());
    // The centre and a point towards each end of the field. The distance is taken in all three
    // axes, so a mesh lying more than 0.05 above or below the ground fails just as one with a hole
    // there does; one ending at x = 29 would miss the third point by about 1.
    for (const engine::Vec3 at : {engine::Vec3(0, 0, 0), engine::Vec3(-30, 0, 10), engine::Vec3(30, 0, -10)}) {
        const auto onMesh = crowd->nearestPointOnWalkMesh(at);
        ASSERT_TRUE(onMesh);
        EXPECT_NEAR(glm::distance(*onMesh, at), 0.0f, 0.05f);
    }
}
}  // namespace
