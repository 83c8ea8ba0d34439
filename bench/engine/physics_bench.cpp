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

// A frame of the crowded battle's physics: `range(0)` unit capsules of two sides walking at
// 3.5 m/s on a 200 × 200 field, one frame of 1/60 s (five steps in six), with one flying arrow
// (a trigger box on a falling body) for every 20 units, each side's arrows kept apart from its
// own units and from arrows as the battle keeps them. Arrows are loosed again from a unit every
// 1.5 s.
void CrowdedBattleFrame(benchmark::State& state) {
    engine::testing::TestWorldOptions options;
    options.frameTime = 1.0f / 60;
    TestWorld world(registerPhysicsTypes, options);
    PhysicsWorld& physics = installPhysics(world.engine());
    for (const auto& [a, b] : {std::pair{"knights", "knight arrows"}, {"enemies", "enemy arrows"},
                               {"knight arrows", "knight arrows"}, {"knight arrows", "enemy arrows"},
                               {"enemy arrows", "enemy arrows"}})
        physics.setLayersMeet(a, b, false);
    world.objects().create("ground").add<GroundShape>().setSize({200, 200});
    std::mt19937 random(13);
    std::uniform_real_distribution<float> spot(-95, 95), turn(0, 6.2832f);
    const int count = static_cast<int>(state.range(0));
    std::vector<SceneObject*> units;
    std::vector<Vec3> heading;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.objects().create("unit");
        o.setPosition({spot(random), 0, spot(random)});
        auto& capsule = o.add<CapsuleShape>();
        capsule.setDimensions(0.45f, 2.6f, CapsuleShape::y);
        capsule.setCenter({0, 1.3f, 0});
        capsule.setLayer(i % 2 ? "enemies" : "knights");
        units.push_back(&o);
        const float a = turn(random);
        heading.emplace_back(std::sin(a), 0, std::cos(a));
    }
    struct Flight {
        RigidBody* body;
        float age;
    };
    std::vector<Flight> arrows;
    const auto loose = [&](Flight& f, int from) {
        SceneObject& o = f.body->object();
        o.setPosition(units[from]->position() + Vec3(0, 1.5f, 0));
        f.body->setVelocity(heading[from] * 18.0f + Vec3(0, 5, 0));
        f.age = 0;
    };
    for (int i = 0; i < count / 20; ++i) {
        SceneObject& o = world.objects().create("arrow");
        auto& box = o.add<BoxShape>();
        box.setSize({0.1f, 0.1f, 0.8f});
        box.setTrigger(true);
        box.setLayer(i % 2 ? "enemy arrows" : "knight arrows");
        arrows.push_back({&o.add<RigidBody>(), 0});
        loose(arrows.back(), i);
        arrows.back().age = 1.5f * static_cast<float>(i) / static_cast<float>(count / 20);
    }
    world.step();
    int frame = 0;
    const long before = bench::allocations.load();
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            if ((i + frame) % 240 == 0) heading[i] = Vec3(heading[i].z, 0, -heading[i].x);  // a turn now and then
            SceneObject& u = *units[i];
            Vec3 p = u.position() + heading[i] * (3.5f / 60);
            if (std::abs(p.x) > 95 || std::abs(p.z) > 95) heading[i] = -heading[i];
            u.setPosition(p);
        }
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            arrows[i].age += 1.0f / 60;
            if (arrows[i].age > 1.5f) loose(arrows[i], static_cast<int>((i * 7 + frame) % units.size()));
        }
        world.step();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(CrowdedBattleFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
