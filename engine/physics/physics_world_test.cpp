#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.hpp"

namespace engine {
namespace {
TEST(PhysicsWorldTest, FixedStepsFollowGameTime) {
    const struct {
        float frameTime;
        int frames;
        std::uint64_t steps;
    } cases[] = {
        {0.02f, 50, 50},        // one step a frame, however long the run
        {1.0f / 60, 60, 50},    // a second of 60 frames is 50 steps
        {1.0f / 30, 300, 500},  // ten seconds at 30 frames
        {0.1f, 10, 50},         // five steps in each long frame
        {0.5f, 2, 16},          // at most eight steps a frame; the rest is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames of " << c.frameTime << " s");
        physics_testing::PhysicsScene scene(c.frameTime);
        scene.world.step(c.frames);
        EXPECT_EQ(scene.physics->stepsTaken(), c.steps);
    }
}
}  // namespace
}  // namespace engine
