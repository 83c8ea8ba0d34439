/*
 * Steps a small battle world to check what is left once a castle part has no lives: the broken
 * version at the same place, or nothing when none is set.
 */
#include "game/battle/castle.hpp"

#include <gtest/gtest.h>

#include "game/battle/test_scene.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

TEST(CastleFall, APartAtZeroLivesIsReplacedByItsBrokenVersion) {
    struct Case {
        const char* name;
        bool keepsYaw;
    };
    for (const Case c : {Case{"Castle gate", false}, Case{"1", false}, Case{"West tower", true}}) {
        // A new world for each case, so the rubble found cannot be that of an earlier case.
        BattleWorld world;
        Castle& part = world.castlePart(c.name, tags::enemyCastle, 10, {5, 2, 7});
        part.fracture = world.emptyTemplate("Rubble");
        // The pitch of 20 degrees would show as an f.y of about 0.34 in size if it were kept.
        part.object().setEulerAngles({20, 90, 0});
        world.world.step();
        EXPECT_NE(world.objects().find(c.name), nullptr) << c.name;
        part.lives = 0;
        world.world.step();
        EXPECT_EQ(world.objects().find(c.name), nullptr) << c.name;
        engine::SceneObject* rubble = world.objects().find("Rubble");
        ASSERT_NE(rubble, nullptr) << c.name;
        EXPECT_NEAR(glm::distance(rubble->position(), engine::Vec3(5, 2, 7)), 0, 1e-4f);
        const engine::Vec3 f = rubble->forward();
        if (c.keepsYaw) {
            EXPECT_NEAR(f.x, 1, 1e-4f) << c.name;  // yawed 90 degrees, pitch dropped
            EXPECT_NEAR(f.y, 0, 1e-4f) << c.name;
        } else {
            // An unrotated object faces +Z; a kept yaw of 90 degrees would bring f.z near 0.
            EXPECT_NEAR(f.z, 1, 1e-4f) << c.name;
        }
    }
}

TEST(CastleFall, APartBelowZeroWithoutFractureJustGoesAndOnlyOnce) {
    BattleWorld world;
    Castle& part = world.castlePart("Wall", tags::playerCastle, 10);
    part.lives = -3;
    world.world.step();
    EXPECT_EQ(world.objects().find("Wall"), nullptr);
    EXPECT_EQ(world.objects().countWithTag(tags::playerCastle), 0u);
}
}  // namespace
}  // namespace game::battle
