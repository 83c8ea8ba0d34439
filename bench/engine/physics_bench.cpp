// Physics hot paths: ray casts into a battlefield of shapes, and a frame of moving unit shapes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/engine/allocation_count.hpp"
#include "engine/physics/physics.hpp"
#include "engine/testing/test_world.hpp"

namespace {
using namespace engine;
using engine::testing::TestWorld;

// A 200 × 200 ground with `count` boxes, spheres and capsules standing on it at random.
void fillField(TestWorld& world, int count, std::mt19937& random,
               std::vector<SceneObject*>* units = nullptr) {
    world.objects().create("ground").add<GroundShape>().setSize({200, 200});
    std::uniform_real_distribution<float> spot(-95, 95);
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.objects().create("unit");
        o.setPosition({spot(random), 1, spot(random)});
        if (i % 3 == 0)
            o.add<BoxShape>().setSize({1, 2, 1});
        else if (i % 3 == 1)
            o.add<SphereShape>();
        else
            o.add<CapsuleShape>();
        if (units) units->push_back(&o);
    }
    physicsWorld(world.engine())->syncTransforms();
}

// Rays like taps through a camera: from above one side of the field down onto random points.
std::vector<Ray> tapRays(int count, std::mt19937& random) {
    std::uniform_real_distribution<float> spot(-100, 100);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        const Vec3 eye(spot(random) * 0.3f, 60, -120);
        const Vec3 target(spot(random), 0, spot(random));
        rays.push_back({eye, glm::normalize(target - eye)});
    }
    return rays;
}

void RayCasts(benchmark::State& state) {
    TestWorld world(registerPhysicsTypes);
    PhysicsWorld& physics = installPhysics(world.engine());
    std::mt19937 random(7);
    fillField(world, static_cast<int>(state.range(0)), random);
    const std::vector<Ray> rays = tapRays(10000, random);
    long hitUnits = 0;
    const long before = bench::allocations.load();
    for (auto _ : state) {
        for (const Ray& ray : rays) {
            const auto hit = physics.castRay(ray);
            hitUnits += hit && hit->object->name() == "unit";
        }
    }
    state.counters["allocations_per_10k"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["unit_hits_per_10k"] =
        static_cast<double>(hitUnits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(rays.size()));
}
BENCHMARK(RayCasts)->Arg(1000)->Unit(benchmark::kMillisecond);

// One frame (one fixed step) in which every unit shape has moved and follows its object.
void MovingShapesFrame(benchmark::State& state) {
    engine::testing::TestWorldOptions options;
    options.frameTime = 0.02f;
    TestWorld world(registerPhysicsTypes, options);
    installPhysics(world.engine());
    std::mt19937 random(11);
    std::vector<SceneObject*> units;
    fillField(world, static_cast<int>(state.range(0)), random, &units);
    world.step();
    float phase = 0;
    const long before = bench::allocations.load();
    for (auto _ : state) {
        phase += 0.01f;
        for (SceneObject* u : units) u->translate({0.01f * std::sin(phase), 0, 0.01f});
        world.step();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(MovingShapesFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
