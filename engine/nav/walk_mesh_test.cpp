#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nav/nav_test_support.hpp"

namespace engine {
namespace {
TEST(WalkMeshTest, SettingsComeFromTheSceneAndBadOnesKeepTheirDefaults) {
    const auto settings = WalkMeshSettings::fromScene(nlohmann::json::parse(
        R"({"walkMesh": {"agentRadius": 0.8, "agentHeight": 1.5, "cellSize": -1, "maxAgents": 64, "colour": 3}})"));
    EXPECT_FLOAT_EQ(settings.agentRadius, 0.8f);
    EXPECT_FLOAT_EQ(settings.agentHeight, 1.5f);
    EXPECT_FLOAT_EQ(settings.cellSize, WalkMeshSettings{}.cellSize);
    EXPECT_EQ(settings.maxAgents, 64);
    EXPECT_FLOAT_EQ(WalkMeshSettings::fromScene(nlohmann::json::object()).agentRadius,
                    WalkMeshSettings{}.agentRadius);
}

// A battlefield in scene data: a scaled ground, a wall turned by 45°, an agent, walk mesh settings.
constexpr const char* kField = R"({
  "settings": {"walkMesh": {"agentRadius": 1.0, "cellSize": 0.25}},
  "objects": [
    {"name": "ground", "scale": [2, 1, 2], "components": [{"type": "WalkableSurface", "size": [15, 0, 15]}]},
    {"name": "wall", "position": [0, 2, 0], "rotation": [0, 45, 0],
     "components": [{"type": "WalkObstacle", "size": [2, 4, 10]}]},
    {"name": "knight", "position": [-10, 0, 0], "components": [{"type": "PathAgent", "speed": 5, "radius": 1}]}
  ]})";

TEST(WalkMeshTest, TheSceneLoadBakesFromWalkableSurfacesWithObstaclesCutOut) {
    testing::TempAssets assets;
    assets.write("scenes/field.json", kField);
    assets.write("scenes/empty.json", R"({"objects": []})");
    testing::TestWorldOptions options = nav_testing::options(1.0f / 30);
    options.assetsDir = assets.dir();
    testing::TestWorld world(registerNavTypes, options);
    AgentCrowd& crowd = installNav(world.engine());
    world.engine().loadSceneNow("field");
    ASSERT_TRUE(crowd.hasWalkMesh());
    EXPECT_FLOAT_EQ(crowd.settings().agentRadius, 1.0f);

    // The ground is 30 wide through its scale; the mesh stops an agent radius short of its edge.
    EXPECT_NEAR(crowd.nearestPointOnWalkMesh({100, 0, 0})->x, 14, 0.5f);
    // Beside the turned wall, the mesh keeps its half thickness plus the agent radius away, less the
    // outline's simplification (1.3 cells of 0.25).
    const Vec3 across = glm::normalize(Vec3(1, 0, -1));  // the wall's own x axis after the turn
    const Vec3 nearWall = *crowd.nearestPointOnWalkMesh(across * 0.3f);
    EXPECT_GE(glm::dot(nearWall, across), 1.0f + 1.0f - 0.35f);
    EXPECT_LE(glm::dot(nearWall, across), 1.0f + 1.0f + 0.35f);

    PathAgent& knight = *world.find("knight").get<PathAgent>();
    EXPECT_FLOAT_EQ(knight.speed, 5);
    knight.setDestination({10, 0, 0});
    world.stepSeconds(1.5f);
    EXPECT_NEAR(glm::length(knight.velocity()), 5, 0.01f);
    ASSERT_TRUE(world.stepUntil([&] { return knight.velocity() == Vec3(0) && knight.hasPath(); }, 20));
    EXPECT_NEAR(glm::distance(knight.object().position(), Vec3(10, 0, 0)), 0, 0.06f);

    world.engine().loadSceneNow("empty");
    EXPECT_FALSE(crowd.hasWalkMesh());
}
}  // namespace
}  // namespace engine
