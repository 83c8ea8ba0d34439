/*
 * Runs path agents in a headless NavScene and judges them by where they end up and what they
 * report. A typical run bakes the ground, adds agents, sets their destinations, steps the world in
 * frames of 1/30 s and reads the result. Positions that must not change are compared exactly; the
 * others leave room for mesh cells, braking and a frame's walk.
 */
#include <gtest/gtest.h>

#include "engine/nav/nav_test_support.hpp"

namespace engine {
namespace {
using nav_testing::NavScene;

TEST(PathAgentTest, ReachesTheDestinationAndHaltsWithinTheStoppingDistance) {
    for (const float stopping : {0.0f, 1.5f, 4.0f}) {
        SCOPED_TRACE(::testing::Message() << "stopping distance " << stopping);
        NavScene scene;
        ASSERT_TRUE(scene.bake());
        PathAgent& a = scene.agent("walker", {-10, 0, 0});
        a.stoppingDistance = stopping;
        a.setDestination({10, 0, 0});
        // settle() wants zero velocity, a path and at most the stopping distance plus 0.1 left, so
        // an agent that merely has not started yet does not count as arrived.
        ASSERT_TRUE(scene.settle(a));
        const Vec3 halted = a.object().position();
        const float left = glm::distance(halted, Vec3(10, 0, 0));
        EXPECT_LE(left, stopping + 0.06f);
        // It halts on reaching the distance, not at the point: braking from full speed takes
        // 3.5²/(2·8) = 0.77, and it may have crossed the distance by one frame's walk (0.12).
        if (stopping > 0) {
            // 0.77 + 0.12 = 0.89, rounded up to 0.9: with a stopping distance of 4 the agent must
            // halt between 3.1 and 4.06 from the point.
            EXPECT_GE(left, stopping - 0.9f);
        }
        EXPECT_GT(a.object().forward().x, 0.99f);  // it faces where it walked
        scene.world.stepSeconds(2);
        // Exact on purpose: a halted agent must not creep during two more seconds.
        EXPECT_EQ(a.object().position(), halted);
    }
}

TEST(PathAgentTest, ADestinationOffTheMeshGoesToTheNearestPointOnIt) {
    NavScene scene;  // ground from -20 to 20
    ASSERT_TRUE(scene.bake());
    PathAgent& a = scene.agent("walker", {0, 0, 0});
    // The point lies 80 beyond the ground's edge and 3 above it.
    a.setDestination({100, 3, 5});
    ASSERT_TRUE(scene.settle(a));
    const Vec3 at = a.object().position();
    // The mesh keeps the agent radius from the ground's edge, give or take two 0.3 cells.
    EXPECT_GT(at.x, 20 - 0.5f - 0.6f);
    // Together the two bounds put x between 18.9 and 19.5.
    EXPECT_LT(at.x, 20 - 0.5f);
    EXPECT_NEAR(at.z, 5, 0.1f);
    EXPECT_NEAR(at.y, 0, 0.25f);
    // destination() must now give the point on the mesh, not the one that was asked for.
    EXPECT_NEAR(glm::distance(a.destination(), at), 0, 0.06f);
}

TEST(PathAgentTest, WalksAroundAnObstacleCutOutOfTheMesh) {
    NavScene scene;
    scene.obstacle({0, 1, 0}, {2, 3, 20});  // a wall from z = -10 to 10
    ASSERT_TRUE(scene.bake());
    // The query point is inside the wall, so the answer has to lie outside it, on either side.
    const Vec3 inWall = *scene.crowd->nearestPointOnWalkMesh({0.2f, 0, 3});
    // The face is at 1 and the radius is 0.5, which makes 1.5; 0.05 is leeway.
    EXPECT_GE(std::abs(inWall.x), 1.45f);  // wall face plus the agent radius
    PathAgent& a = scene.agent("walker", {-8, 0, 0});
    a.setDestination({8, 0, 0});
    bool enteredWall = false;
    const bool arrived = scene.world.stepUntil(
        [&] {
            // The condition doubles as a probe: a shortcut through the wall would not show in the
            // final position, so the agent is checked while it walks.
            const Vec3 p = a.object().position();
            // Inside means the agent's centre is less than 1 + 0.5 × 0.9 = 1.45 from the wall's
            // middle in x, and between its ends in z.
            enteredWall = enteredWall || (std::abs(p.x) < 1.0f + a.radius * 0.9f && std::abs(p.z) < 10);
            return a.hasPath() && a.velocity() == Vec3(0) && a.remainingDistance() < 0.1f;
        },
        30);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(enteredWall);
    EXPECT_NEAR(glm::distance(a.object().position(), Vec3(8, 0, 0)), 0, 0.1f);
}

TEST(PathAgentTest, AgentsSentToOnePointDoNotOverlap) {
    // DetourCrowd's own sampling, and the battle's, which refines its samples once instead of five
    // times and files agents in cells three times as wide; with it a crowd settles a little wider
    // round the point (6 agents of radius 0.5 within 2.9 of it instead of 2.4). The battle's
    // settings also arrive once the crowd is made, which makes it again with the wider cells.
    CrowdSettings battle;
    battle.avoidanceDepth = 1;
    battle.neighbourCellRadii = 9;
    struct Case {
        CrowdSettings steering;
        // For 2 agents of radius 0.5 the limit is 1.41 with a packing of 2.0 and 1.70 with 2.4.
        float packing;  // agents end within packing × radius × √count of the point
        bool afterBaking;
    };
    for (const Case& c : {Case{CrowdSettings{}, 2.0f, false}, Case{battle, 2.4f, true}})
        for (const int count : {2, 6}) {
            SCOPED_TRACE(::testing::Message() << count << " agents, avoidance depth " << c.steering.avoidanceDepth);
            NavScene scene;
            if (!c.afterBaking) scene.crowd->setCrowdSettings(c.steering);
            ASSERT_TRUE(scene.bake());
            if (c.afterBaking) scene.crowd->setCrowdSettings(c.steering);
            std::vector<PathAgent*> agents;
            const Vec3 point(10, 0, 0);
            for (int i = 0; i < count; ++i) {
                // Starts are 2 apart in z, so agents of radius 0.5 begin with a gap of 1: six of
                // them stand at -6, -4, -2, 0, 2 and 4.
                agents.push_back(&scene.agent("a", {-10, 0, static_cast<float>(2 * i - count)}));
                agents.back()->setDestination(point);
            }
            // The smallest distance between two centres over the whole run, so an overlap on the
            // way counts as much as one at the end.
            float closest = 1e9f;
            // 15 seconds at 30 frames a second.
            for (int frame = 0; frame < 30 * 15; ++frame) {
                scene.world.step();
                for (std::size_t i = 0; i < agents.size(); ++i)
                    for (std::size_t j = i + 1; j < agents.size(); ++j)
                        closest = std::min(closest, glm::distance(agents[i]->object().position(),
                                                                  agents[j]->object().position()));
            }
            const float radius = agents[0]->radius;
            // Touching agents have centres 1.0 apart; 5% of overlap is tolerated, so the limit is
            // 0.95.
            EXPECT_GE(closest, 0.95f * 2 * radius);
            for (const PathAgent* a : agents)  // packed around the point
                EXPECT_LT(glm::distance(a->object().position(), point),
                          c.packing * radius * std::sqrt(float(count)));
        }
}

TEST(PathAgentTest, AStoppedAgentStaysPutAndWalksOnWhenLetGo) {
    NavScene scene;
    ASSERT_TRUE(scene.bake());
    PathAgent& a = scene.agent("walker", {-10, 0, 0});
    a.setDestination({10, 0, 0});
    scene.world.stepSeconds(1);
    // At 8 units per second² full speed, 3.5, takes about 0.44 s, so after one second the agent is
    // well under way and the stop has something to halt.
    ASSERT_GT(glm::length(a.velocity()), 2.0f);
    a.setStopped(true);
    // setStopped() only sets a flag, so a frame has to run before the position counts as the held
    // one.
    scene.world.step();
    const Vec3 held = a.object().position();
    scene.world.stepSeconds(2);
    EXPECT_EQ(a.object().position(), held);
    EXPECT_EQ(a.velocity(), Vec3(0));
    EXPECT_TRUE(a.hasPath());
    // Nothing stands in the way, so the path is a straight line and its length can be checked
    // against the plain distance.
    EXPECT_NEAR(a.remainingDistance(), glm::distance(held, Vec3(10, 0, 0)), 0.01f);
    a.setStopped(false);
    ASSERT_TRUE(scene.settle(a));
    EXPECT_NEAR(glm::distance(a.object().position(), Vec3(10, 0, 0)), 0, 0.06f);
}

TEST(PathAgentTest, ASwitchedOffAgentKeepsItsTransformAndLeavesTheCrowd) {
    NavScene scene;
    ASSERT_TRUE(scene.bake());
    PathAgent& a = scene.agent("walker", {-10, 0, 0});
    a.setDestination({10, 0, 0});
    scene.world.stepSeconds(1);
    EXPECT_EQ(scene.crowd->agentsInCrowd(), 1);
    a.setEnabled(false);
    // Read before any further step: from here on the crowd must not write to the object.
    const Vec3 left = a.object().position();
    scene.world.stepSeconds(1);
    EXPECT_EQ(a.object().position(), left);
    EXPECT_EQ(scene.crowd->agentsInCrowd(), 0);
    // onWalkMesh() is part of hasPath(), so leaving the crowd is enough to make it false.
    EXPECT_FALSE(a.hasPath());
    a.object().setPosition({0, 0, 8});  // the game moves it (a client following the stream)
    scene.world.stepSeconds(1);
    EXPECT_EQ(a.object().position(), Vec3(0, 0, 8));

    a.setEnabled(true);
    scene.world.step();
    EXPECT_EQ(scene.crowd->agentsInCrowd(), 1);
    EXPECT_NEAR(glm::distance(a.object().position(), Vec3(0, 0, 8)), 0, 0.25f);
    EXPECT_FALSE(a.hasPath());  // the old path was dropped
}

TEST(PathAgentTest, AnAgentPutDownByTheGameWalksOnFromThere) {
    NavScene scene;
    ASSERT_TRUE(scene.bake());
    PathAgent& a = scene.agent("walker", {-10, 0, 0});
    a.setDestination({10, 0, 0});
    scene.world.stepSeconds(1);
    a.object().setPosition({5, 0, 10});
    scene.world.step();
    // One frame's walk is at most 3.5 / 30 = 0.12, so 0.3 shows that the agent went on from its
    // new place and was not pulled back to its old path.
    EXPECT_LT(glm::distance(a.object().position(), Vec3(5, 0, 10)), 0.3f);
    // The destination was not set again: it has to outlast the move.
    ASSERT_TRUE(scene.settle(a));
    EXPECT_NEAR(glm::distance(a.object().position(), Vec3(10, 0, 0)), 0, 0.06f);
}

TEST(PathAgentTest, PlacedCopiesOfATemplateWalkOnTheirOwn) {
    NavScene scene;
    ASSERT_TRUE(scene.bake());
    SceneObject& proto = scene.world.objects().createPrototype("knight");
    proto.add<PathAgent>().speed = 2;
    SceneObject& a =
        scene.world.engine().place(TemplateRef{"knight", &proto}, {-10, 0, -5}, Quat(1, 0, 0, 0));
    SceneObject& b = scene.world.engine().place(TemplateRef{"knight", &proto}, {-10, 0, 5}, Quat(1, 0, 0, 0));
    a.get<PathAgent>()->setDestination({10, 0, -5});
    scene.world.stepSeconds(2);
    // Two, not three: the prototype carries a PathAgent too but must stay out of the crowd.
    EXPECT_EQ(scene.crowd->agentsInCrowd(), 2);
    // The speed of 2 comes from the prototype; an agent with the default would walk at 3.5.
    EXPECT_NEAR(glm::length(a.get<PathAgent>()->velocity()), 2, 0.01f);
    // The second copy was given no destination, so the first one's must not reach it.
    EXPECT_EQ(b.position(), Vec3(-10, 0, 5));
    EXPECT_FALSE(proto.get<PathAgent>()->onWalkMesh());
}

TEST(PathAgentTest, NothingWalksAtTimeScaleZero) {
    NavScene scene;
    ASSERT_TRUE(scene.bake());
    PathAgent& a = scene.agent("walker", {-10, 0, 0});
    a.setDestination({10, 0, 0});
    // Set before the first step, so the agent has not moved at all when time stands still.
    scene.world.engine().setTimeScale(0);
    scene.world.stepSeconds(2);
    EXPECT_EQ(a.object().position(), Vec3(-10, 0, 0));
    scene.world.engine().setTimeScale(1);
    // The destination given while time stood still must still be followed.
    EXPECT_TRUE(scene.settle(a));
}

TEST(PathAgentTest, WithoutAWalkMeshAgentsStandStill) {
    nav_testing::NavScene scene;
    // The ground is the only walkable surface here, so without it bake() has nothing to build from
    // and returns false.
    scene.world.objects().find("ground")->get<WalkableSurface>()->setEnabled(false);
    EXPECT_FALSE(scene.bake());
    PathAgent& a = scene.agent("walker", {-10, 0, 0});
    a.setDestination({10, 0, 0});
    scene.world.stepSeconds(1);
    EXPECT_EQ(a.object().position(), Vec3(-10, 0, 0));
    // The request is kept, but with no mesh its target stays 0.
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(scene.crowd->nearestPointOnWalkMesh({0, 0, 0}).has_value());
}

TEST(PathAgentTest, TheSameRunGivesTheSamePositions) {
    // Builds a whole new world on each call, so nothing carries over from one run to the next.
    const auto run = [] {
        NavScene scene;
        scene.obstacle({0, 1, 0}, {2, 3, 12});
        scene.bake();
        std::vector<PathAgent*> agents;
        for (int i = 0; i < 20; ++i) {
            agents.push_back(&scene.agent("a", {-12, 0, static_cast<float>(i - 10)}));
            // Starts and goals are mirrored in z (-10 goes to 10, 9 to -9), so the agents cross
            // each other's way around the wall and avoidance has work to do.
            agents.back()->setDestination({12, 0, static_cast<float>(10 - i)});
        }
        scene.world.stepSeconds(6);
        std::vector<Vec3> out;
        for (const PathAgent* a : agents) out.push_back(a->object().position());
        return out;
    };
    // Compared without tolerance, since the slightest difference between the runs counts as a
    // failure.
    EXPECT_EQ(run(), run());
}
}  // namespace
}  // namespace engine
