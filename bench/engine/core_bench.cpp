// The engine core's hot paths: tag search, a frame of idle behaviours, placing a template.
#include <benchmark/benchmark.h>

#include "engine/testing/test_world.hpp"

namespace {
using engine::Behaviour;
using engine::Registry;
using engine::SceneObject;
using engine::testing::TestWorld;

class Idle : public Behaviour {
public:
    void tick() override {}
};

void registerIdle(Registry& r) { r.add<Idle>("Idle"); }

// Finding the 10 objects tagged "Enemy" among N objects: must not grow with N.
void TagSearch(benchmark::State& state) {
    TestWorld world(registerIdle);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.objects().create("o");
        o.setTag(i % (n / 10) == 0 ? "Enemy" : "Knight");
    }
    std::size_t found = 0;
    for (auto _ : state) {
        for (SceneObject* o : world.objects().findAllWithTag("Enemy")) found += o->activeInHierarchy();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(world.objects().countWithTag("Enemy"));
}
BENCHMARK(TagSearch)->Arg(1000)->Arg(10000)->Arg(100000);

// One frame of N behaviours that do nothing.
void IdleFrame(benchmark::State& state) {
    TestWorld world(registerIdle);
    for (int i = 0; i < state.range(0); ++i) world.objects().create("b").add<Idle>();
    world.step();
    for (auto _ : state) world.step();
}
BENCHMARK(IdleFrame)->Arg(2000);

// Copying a 20-object template (a root with 19 children, each with a behaviour) and removing it.
void PlaceTemplate(benchmark::State& state) {
    TestWorld world(registerIdle);
    SceneObject& proto = world.objects().createPrototype("unit");
    proto.add<Idle>();
    for (int i = 0; i < 19; ++i) world.objects().createPrototype("part", &proto).add<Idle>();
    for (auto _ : state) {
        SceneObject& copy = world.objects().copy(proto, {1, 0, 1}, engine::Quat(1, 0, 0, 0));
        world.objects().removeNow(copy);
    }
}
BENCHMARK(PlaceTemplate);
}  // namespace

BENCHMARK_MAIN();
