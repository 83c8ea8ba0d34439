// The crowd update: N path agents walking across one walk mesh with walls, one frame per iteration.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/engine/allocation_count.hpp"
#include "engine/nav/nav.hpp"
#include "engine/testing/test_world.hpp"

namespace {
using namespace engine;
using engine::testing::TestWorld;

// A 200 × 200 battlefield with a row of walls across the middle and a few towers.
void buildField(TestWorld& world) {
    world.objects().create("ground").add<WalkableSurface>().size = Vec3(200, 0, 200);
    for (int i = 0; i < 8; ++i) {
        SceneObject& wall = world.objects().create("wall");
        // Wall centres lie 24 apart from -84 to 84 and each wall is 16 wide, which leaves gaps of
        // 8 for agents to pass through. The towers share these x positions, 50 further along z.
        wall.setPosition({-84.0f + 24.0f * static_cast<float>(i), 2, 0});
        wall.add<WalkObstacle>().size = Vec3(16, 4, 2);
        SceneObject& tower = world.objects().create("tower");
        tower.setPosition({-84.0f + 24.0f * static_cast<float>(i), 2, 50});
        tower.add<WalkObstacle>().size = Vec3(4, 4, 4);
    }
}

void CrowdUpdate(benchmark::State& state) {
    engine::testing::TestWorldOptions options;
    options.frameTime = 1.0f / 60;
    TestWorld world(registerNavTypes, options);
    AgentCrowd& crowd = installNav(world.engine());
    buildField(world);
    // The mesh is baked from the objects in the world, so the field has to be built first.
    if (!crowd.bake(world.objects(), {})) state.SkipWithError("no walk mesh");
    // A fixed seed gives the same starting points and first destinations in every run with the
    // same number of agents.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spot(-95, 95);
    std::vector<PathAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = world.objects().create("unit");
        o.setPosition({spot(random), 0, spot(random)});
        agents.push_back(&o.add<PathAgent>());
        agents.back()->stoppingDistance = 1;
        agents.back()->setDestination({spot(random), 0, spot(random)});
    }
    world.stepSeconds(1);  // everyone has joined and has a path
    long retargets = 0;
    const long before = bench::allocations.load();
    for (auto _ : state) {
        world.step();
        for (PathAgent* a : agents) {
            // Only an agent that is both standing still and near its goal gets a new one. The
            // limit of 1.1 lies just above the stopping distance of 1, so one resting at 1.05
            // counts as arrived, while one held up 6 away keeps its destination. This keeps the
            // crowd walking however long the benchmark runs.
            if (a->velocity() != Vec3(0) || a->remainingDistance() > 1.1f) continue;
            a->setDestination({spot(random), 0, spot(random)});
            ++retargets;
        }
    }
    // Read before the counters are filled in, because adding a counter allocates too.
    const long allocated = bench::allocations.load() - before;
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    // Should equal the benchmark's argument; a lower figure means that some agents never joined
    // and the frame time covers less work.
    state.counters["agents_in_crowd"] = crowd.agentsInCrowd();
    state.counters["new_destinations_per_frame"] =
        static_cast<double>(retargets) / static_cast<double>(state.iterations());
}
BENCHMARK(CrowdUpdate)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
