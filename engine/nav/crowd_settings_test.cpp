/*
 * Feeds small JSON scenes to CrowdSettings::fromScene and checks which values get through. One
 * block mixes good and bad entries, so a refused entry is seen to leave the others alone. Separate
 * calls try a bad value by itself, a missing block and a block that is not an object.
 */
#include "engine/nav/crowd_settings.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
TEST(CrowdSettingsTest, SettingsComeFromTheSceneAndBadOnesKeepTheirDefaults) {
    const CrowdSettings defaults;
    // The key with a trailing space is a different, unknown key: its 1 must not reach
    // avoidanceRings, whose own 9 is refused.
    const auto s = CrowdSettings::fromScene(nlohmann::json::parse(R"({"crowd": {
        "neighbourRadii": 6, "avoidanceSectors": 5, "avoidanceDepth": 2,
        "avoidanceRings": 9, "pathLookaheadRadii": -1, "avoidanceRings ": 1, "colour": 3,
        "neighbourCellRadii": 9}})"));
    EXPECT_FLOAT_EQ(s.neighbourRadii, 6);
    EXPECT_FLOAT_EQ(s.neighbourCellRadii, 9);
    EXPECT_FLOAT_EQ(CrowdSettings::fromScene(nlohmann::json::parse(R"({"crowd": {"neighbourCellRadii": 0.5}})"))
                        .neighbourCellRadii,
                    defaults.neighbourCellRadii) << "a cell under one radius wide is refused";
    EXPECT_EQ(s.avoidanceSectors, 5);
    EXPECT_EQ(s.avoidanceDepth, 2);
    EXPECT_EQ(s.avoidanceRings, defaults.avoidanceRings) << "DetourCrowd samples at most 4 rings";
    EXPECT_FLOAT_EQ(s.pathLookaheadRadii, defaults.pathLookaheadRadii);
    EXPECT_EQ(CrowdSettings::fromScene(nlohmann::json::parse(R"({"crowd": {"avoidanceDepth": 2.5}})")).avoidanceDepth,
              defaults.avoidanceDepth) << "a count is a whole number";
    EXPECT_EQ(CrowdSettings::fromScene(nlohmann::json::object()).avoidanceDepth, defaults.avoidanceDepth);
    EXPECT_EQ(CrowdSettings::fromScene(nlohmann::json::parse(R"({"crowd": 3})")).avoidanceSectors,
              defaults.avoidanceSectors);
}
}  // namespace
}  // namespace engine
