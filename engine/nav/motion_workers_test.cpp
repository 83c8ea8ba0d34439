// The motion phase with worker threads: path agents, animation controllers and particle effects
// end each frame the same, to the bit, whatever the number of workers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/effects/effects_types.hpp"
#include "engine/effects/particle_effect.hpp"
#include "engine/nav/nav.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
namespace {
using testing::TempAssets;
using testing::TestWorld;

// A walker swings its arm and lifts its leg; a turner's clip turns its own object, which its
// path agent turns as well while it walks.
const char* walkerController = R"({
  "clips": {"Walk": {"length": 0.7, "tracks": [
    {"path": "Arm", "rotation": [[0, [0, 0, 0]], [0.35, [80, 10, 0]], [0.7, [0, 0, 0]]]},
    {"path": "Leg", "position": [[0, [0, 0, 0]], [0.7, [0, 0.4, 0.3]]]}]}},
  "states": [{"name": "Walk", "clip": "Walk"}]
})";
const char* turnerController = R"({
  "clips": {"Spin": {"length": 1, "tracks": [
    {"path": "", "rotation": [[0, [0, 45, 0]], [1, [0, 45, 0]]]},
    {"path": "Arm", "rotation": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}]}},
  "states": [{"name": "Spin", "clip": "Spin"}]
})";
const char* dust = R"({"type": "ParticleEffect", "looping": true, "duration": 0.5, "rate": 40, "burstCount": 3,
  "lifetime": 0.4, "startSpeed": 2, "gravity": 0.5, "worldSpace": true})";

std::string unitTemplate(const char* name, const char* controller) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
      {"type": "PathAgent", "speed": 3.5, "radius": 0.4, "acceleration": 10, "angularSpeed": 360},
      {"type": "AnimationController", "controller": ")" + controller + R"("}],
      "children": [{"name": "Arm", "position": [0.3, 1.2, 0], "children": [{"name": "Dust", "components": [)" +
           dust + R"(]}]}, {"name": "Leg", "position": [0, 0.5, 0]}]})";
}

void registerAll(Registry& r) {
    registerNavTypes(r);
    registerAnimTypes(r);
    registerEffectsTypes(r);
}

// Every float the frame leaves behind, in the order of the objects' creation.
struct Snapshot {
    std::vector<float> values;
    void add(const float* v, std::size_t n) { values.insert(values.end(), v, v + n); }
    void add(const Vec3& v) { add(&v.x, 3); }
    void add(const Quat& q) { add(&q.x, 4); }
};

class MotionWorkers : public ::testing::Test {
  protected:
    MotionWorkers() {
        assets.write("animations/walker.json", walkerController);
        assets.write("animations/turner.json", turnerController);
        assets.write("templates/Walker.json", unitTemplate("Walker", "walker"));
        assets.write("templates/Turner.json", unitTemplate("Turner", "turner"));
    }

    // A field with its walk mesh baked, path agents, animation and effects, and `workers`.
    std::unique_ptr<TestWorld> field(int workers) {
        auto world = std::make_unique<TestWorld>(
            registerAll, testing::TestWorldOptions{.assetsDir = assets.dir(), .frameTime = 1.0f / 30});
        Engine& e = world->engine();
        e.workers().resize(workers);
        AgentCrowd& crowd = installNav(e);
        installAnim(e);
        installEffects(e);
        world->objects().create("ground").add<WalkableSurface>().size = Vec3(40, 0, 40);
        EXPECT_TRUE(crowd.bake(world->objects(), {}));
        return world;
    }

    // Walkers and turners mixed, crossing a field to the far side, for `frames` frames.
    std::vector<Snapshot> play(int workers, int frames) {
        const auto world = field(workers);
        Engine& e = world->engine();
        std::vector<SceneObject*> units;
        for (int i = 0; i < 12; ++i) {
            const float z = -11.0f + 2.0f * static_cast<float>(i);
            SceneObject& u = e.place(i % 4 == 1 ? "Turner" : "Walker", {-12, 0, z}, Quat{1, 0, 0, 0});
            u.get<PathAgent>()->setDestination({12, 0, -z * 0.5f});
            units.push_back(&u);
        }
        std::vector<Snapshot> shots;
        for (int f = 0; f < frames; ++f) {
            world->step();
            Snapshot s;
            for (SceneObject* u : units) {
                s.add(u->localPosition());
                s.add(u->localRotation());
                for (const char* part : {"Arm", "Leg", "Arm/Dust"}) {
                    const SceneObject* p = u->findChild(part);
                    s.add(p->localPosition());
                    s.add(p->localRotation());
                    s.add(&p->worldMatrix()[0][0], 16);
                }
                for (const Particle& p : u->findChild("Arm/Dust")->get<ParticleEffect>()->particles())
                    s.add(reinterpret_cast<const float*>(&p), sizeof p / sizeof(float));
            }
            shots.push_back(std::move(s));
        }
        return shots;
    }

    TempAssets assets;
};

TEST_F(MotionWorkers, GiveTheSamePosesParticlesAndAgentsAsTheGameThreadAlone) {
    const auto alone = play(0, 75);
    // The walkers moved, posed and raised dust: the comparison below compares something.
    ASSERT_FALSE(alone.empty());
    ASSERT_NE(alone.front().values, alone.back().values);
    for (const int workers : {1, 3}) {
        const auto shared = play(workers, 75);
        ASSERT_EQ(shared.size(), alone.size());
        for (std::size_t f = 0; f < alone.size(); ++f) {
            ASSERT_EQ(shared[f].values.size(), alone[f].values.size()) << workers << " workers, frame " << f;
            EXPECT_EQ(std::memcmp(shared[f].values.data(), alone[f].values.data(), alone[f].values.size() * 4), 0)
                << workers << " workers, frame " << f;
        }
    }
}

// A controller that poses its own object poses it after the path agent has turned it, as the
// frame's order has it: the clip's turn is what the frame leaves, with or without workers.
TEST_F(MotionWorkers, AControllerPosingItsOwnWalkingObjectHasTheLastWord) {
    const Quat clip = glm::normalize(Quat(glm::radians(Vec3(0, 45, 0))));
    for (const int workers : {0, 2}) {
        const auto world = field(workers);
        Engine& e = world->engine();
        // A walker first, then the turner: the walker is posed while the agents move.
        e.place("Walker", {-10, 0, 4}, Quat{1, 0, 0, 0}).get<PathAgent>()->setDestination({10, 0, 4});
        SceneObject& turner = e.place("Turner", {-10, 0, 0}, Quat{1, 0, 0, 0});
        turner.get<PathAgent>()->setDestination({10, 0, -6});
        world->step(30);
        EXPECT_GT(turner.localPosition().x, -9.0f) << workers << " workers";  // it walks
        const Quat r = turner.localRotation();
        EXPECT_NEAR(std::abs(glm::dot(r, clip)), 1.0f, 1e-6f) << workers << " workers";
    }
}
}  // namespace
}  // namespace engine
