#pragma once
// A headless world with path agents installed, a flat walkable ground and helpers for agents.
#include <string>

#include "engine/nav/nav.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine::nav_testing {
inline testing::TestWorldOptions options(float frameTime) {
    testing::TestWorldOptions o;
    o.frameTime = frameTime;
    return o;
}

struct NavScene {
    // A flat ground `width` × `width` around the origin at height 0.
    explicit NavScene(float width = 40, float frameTime = 1.0f / 30)
        : world(registerNavTypes, options(frameTime)) {
        crowd = &installNav(world.engine());
        world.objects().create("ground").add<WalkableSurface>().size = Vec3(width, 0, width);
    }

    WalkObstacle& obstacle(const Vec3& at, const Vec3& size) {
        SceneObject& o = world.objects().create("obstacle");
        o.setPosition(at);
        auto& w = o.add<WalkObstacle>();
        w.size = size;
        return w;
    }
    bool bake(const WalkMeshSettings& settings = {}) { return crowd->bake(world.objects(), settings); }

    PathAgent& agent(const std::string& name, const Vec3& at) {
        SceneObject& o = world.objects().create(name);
        o.setPosition(at);
        return o.add<PathAgent>();
    }
    // Steps until the agent has halted at its destination, at most `seconds`.
    bool settle(const PathAgent& a, float seconds = 20) {
        return world.stepUntil(
            [&] {
                return a.velocity() == Vec3(0) && a.hasPath() &&
                       a.remainingDistance() <= a.stoppingDistance + 0.1f;
            },
            seconds);
    }

    testing::TestWorld world;
    AgentCrowd* crowd = nullptr;
};
}  // namespace engine::nav_testing
